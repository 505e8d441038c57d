#pragma once

#include <QObject>

namespace vz {
class Main;
}

namespace vz::shell {

// The base of the four shell controllers: it holds the application object. (The room's
// controllers have a base of the same name in namespace vz; the two never meet.)
class BaseController : public QObject {
    Q_OBJECT
public:
    explicit BaseController(Main *main);
    ~BaseController() override;

protected:
    Main *main;
};

} // namespace vz::shell
