#pragma once

// The message that tells the user a recorder limit stopped an operation (the
// record session's limit notice, see TRecordSession::setLimitNotice).
class RecordLimitMessage
{
public:
    // Shows the translated text over the device window without waiting for it.
    static void show(const char* text);
};
