/*
 * Copy construction and assignment both go through copy, which names all eight fields one by one;
 * a field copy does not name keeps its old value in assignments and in clear. isValid and
 * operator== read the fields stored on the device.
 */
#include "CallProfileRecord.h"

#include "TComDevice.h"

CallProfileRecord::CallProfileRecord(const CallProfileRecord& other)
{
    copy(other);
}

CallProfileRecord& CallProfileRecord::operator=(const CallProfileRecord& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

void CallProfileRecord::copy(const CallProfileRecord& other)
{
    itemId = other.itemId;
    openedFrom = other.openedFrom;
    networkCode = other.networkCode;
    codecMode = other.codecMode;
    codec = other.codec;
    name = other.name;
    remoteAddress = other.remoteAddress;
    remoteAddress2 = other.remoteAddress2;
}

// Assigns a default-built record through operator=, so the reset covers exactly the fields copy
// names.
void CallProfileRecord::clear()
{
    *this = CallProfileRecord();
}

bool CallProfileRecord::isValid() const
{
    // For example, a known network type and a name with codec.alg CodecNone is valid only when
    // remoteAddress is not empty.
    return TComDevice::networkType(networkCode) != TComDevice::NetworkInvalid && !name.isEmpty() &&
           (codec.alg != CodecNone || !remoteAddress.isEmpty());
}

bool CallProfileRecord::operator==(const CallProfileRecord& other) const
{
    return networkCode == other.networkCode && name == other.name &&
           remoteAddress == other.remoteAddress && remoteAddress2 == other.remoteAddress2 &&
           codecEquals(codec, other.codec);
}

bool profileNameLess(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}
