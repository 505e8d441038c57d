#pragma once

#include <QJsonValue>

namespace vz {

// Three bandwidth figures (strict reading). All 0 when built without an object or
// from a missing or null value. The unit is the server's.
struct BandwidthInfo {
    int Download = 0;
    int Roundtrip = 0;
    int Upload = 0;

    BandwidthInfo() = default;
    BandwidthInfo(int download, int roundtrip, int upload)
        : Download(download), Roundtrip(roundtrip), Upload(upload)
    {}
    explicit BandwidthInfo(const QJsonValue &source);

    bool operator==(const BandwidthInfo &) const = default;
};

} // namespace vz
