// private tests
