/*
 * Keeps a fixed table of encoder pairs, built on first use and then shared, so the pointers
 * findEncoderProfile hands out stay valid until the program's static data is destroyed.
 */
#include "encoderprofile.h"

#include <vector>

namespace vz::media {

namespace {

const std::vector<EncoderProfile> &profiles()
{
    static const std::vector<EncoderProfile> all{
        {QString::fromLatin1(kDefaultEncoderProfile), &makeFlv1Encoder, &makeNellymoserEncoder},
    };
    return all;
}

} // namespace

const EncoderProfile *findEncoderProfile(const QString &name)
{
    for (const EncoderProfile &p : profiles()) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

QStringList encoderProfileNames()
{
    QStringList names;
    for (const EncoderProfile &p : profiles())
        names << p.name;
    return names;
}

} // namespace vz::media
