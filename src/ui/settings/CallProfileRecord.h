#pragma once

#include "CodecDescriptor.h"

#include <QString>

// One call profile of the device's book ("remote_profile": where and how to
// call) as the settings page holds it while the call-profile editor shows it.
// The page keeps two: the one the editor's rows change and the one last read
// from or written to the device; comparing them tells whether the editor
// holds changes not yet stored.
class CallProfileRecord
{
public:
    CallProfileRecord() = default;
    CallProfileRecord(const CallProfileRecord& other);
    CallProfileRecord& operator=(const CallProfileRecord& other);
    ~CallProfileRecord() = default;

    void copy(const CallProfileRecord& other);
    // Every field back to its default.
    void clear();

    // A known kind of network, a name, and an algorithm or a remote address:
    // what the device needs to store the profile and to call with it.
    bool isValid() const;
    // Compares what is stored on the device (network, name, codec, remote
    // addresses); the list row, the page it was opened from and the codec
    // mode of the choices do not take part.
    bool operator==(const CallProfileRecord& other) const;
    bool operator!=(const CallProfileRecord& other) const { return !(*this == other); }

    // The list row of a stored profile (299 + the device's id), -1 for a
    // profile being created.
    int itemId = -1;
    // The page the settings page was opened for when the profile was read
    // (26, 27, 28: a call page's codec); -1 from the menu.
    int openedFrom = -1;
    // The network as a code: its type plus the interface number (eth.0).
    int networkCode = 0x100;
    // The codec mode of the device's codec tables the editor offers.
    int codecMode = 0;
    CodecDescriptor codec;
    QString name;
    QString remoteAddress;
    // Optional; the second stream's address.
    QString remoteAddress2;
};

// The book lists' order: by name, ignoring letter case (names that differ
// only in case are equal, neither is less).
bool profileNameLess(const QString& a, const QString& b);
