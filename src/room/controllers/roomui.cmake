# The room UI controller's helpers, included by this folder's CMakeLists.txt after the room
# controllers' library.

# The rules of the window columns (no view).
add_library(vz_roomlayout STATIC columnlayout.h columnlayout.cpp)
target_include_directories(vz_roomlayout PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(vz_roomlayout PUBLIC Qt6::Core)

# Swipes: the recogniser, the event and the source that watches a view tree's pointer input.
qt_add_library(vz_roomgestures STATIC
    swiperecognizer.h swiperecognizer.cpp
    swipegestureevent.h swipegestureevent.cpp
    swipegesturesource.h swipegesturesource.cpp)
target_include_directories(vz_roomgestures PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(vz_roomgestures PUBLIC Qt6::Quick vz_events vz_time)

# The column navigation and the main menu's actions on the room view.
qt_add_library(vz_roomnavigation STATIC
    columnnavigation.h columnnavigation.cpp
    mainmenuactions.h mainmenuactions.cpp)
target_include_directories(vz_roomnavigation PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(vz_roomnavigation PUBLIC Qt6::Quick vz_ui vz_roomlayout vz_roomgestures
    vz_roomcomponents vz_roomcontext vz_roomui vz_whiteboard vz_people vz_gateway vz_commons
    vz_shell_properties)

target_link_libraries(vz_roomcontrollers PUBLIC vz_roomlayout vz_roomgestures vz_roomnavigation
    vz_device)
