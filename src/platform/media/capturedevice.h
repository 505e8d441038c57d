#pragma once

#include <QObject>

namespace vz::media {

// One capture device shared by everything that shows or sends it: the first holder opens it,
// the last one to let go closes it at once.
class CaptureDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CaptureDevice() override;

    void acquire();
    void release();
    int holders() const { return m_holders; }
    bool isOpen() const { return m_holders > 0; }
    // How many times the device was opened (tests; a meter must not open it anew each read).
    int openCount() const { return m_openCount; }

Q_SIGNALS:
    void openChanged();

protected:
    virtual void openDevice() = 0;
    virtual void closeDevice() = 0;

private:
    int m_holders = 0;
    int m_openCount = 0;
};

} // namespace vz::media
