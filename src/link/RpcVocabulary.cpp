/*
 * Converts between device error numbers and their texts through one table of 204 string pointers,
 * built on first use, where number n sits at index n - 1. deviceErrorString indexes the table
 * directly. deviceErrorCode reads the three leading digits, looks up the one slot they name and
 * compares the whole text, so it never searches all the texts. isDeviceErrorText and both
 * RpcParams::causeCode overloads are thin layers over deviceErrorCode.
 */
#include "RpcVocabulary.h"

#include "RpcParams.h"

#include <array>
#include <cstddef>

namespace {

// The highest error number, and so the number of table slots.
constexpr unsigned int kTableSize = 204;
// Returned for any text that is not a numbered error text. It equals the number of
// ErrUnknownError.
constexpr int kUnknownError = 200;

// Stores the address of an inline string, so the table holds pointers. This lets deviceErrorCode
// recognise a filler slot by comparing addresses.
struct NumberedText
{
    unsigned int number;
    const std::string* text;
};

// Every device error text with its own number.
const NumberedText kDeviceErrors[] = {
    {1, &Rpc::ErrLocationUnavailable},
    {2, &Rpc::ErrNetworkUnreachable},
    {3, &Rpc::ErrWrongFormat},
    {4, &Rpc::ErrInvalidFile},
    {5, &Rpc::ErrDestinationUnreachable},
    {6, &Rpc::ErrFileCorrupted},
    {7, &Rpc::ErrWrongVersion},
    {8, &Rpc::ErrWrongUnit},
    {9, &Rpc::ErrSdcardMissing},
    {10, &Rpc::ErrSimMissing},
    {11, &Rpc::ErrSimLocked},
    {12, &Rpc::ErrNoGpsFix},
    {13, &Rpc::ErrNotAttached},
    {14, &Rpc::ErrPppTimeout},
    {15, &Rpc::ErrNotAllowed},
    {16, &Rpc::ErrNoSignal},
    {17, &Rpc::ErrSimBusy},
    {18, &Rpc::ErrPhSimPin},
    {19, &Rpc::ErrPhFsimPin},
    {20, &Rpc::ErrPhFsimPuk},
    {21, &Rpc::ErrPhNetPin},
    {22, &Rpc::ErrPhNetPuk},
    {23, &Rpc::ErrPhNetsubPin},
    {24, &Rpc::ErrPhNetsubPuk},
    {25, &Rpc::ErrPhSpPin},
    {26, &Rpc::ErrPhSpPuk},
    {27, &Rpc::ErrPhCorpPin},
    {28, &Rpc::ErrPhCorpPuk},
    {100, &Rpc::ErrWrongPassword},
    {101, &Rpc::ErrParameterNotSet},
    {102, &Rpc::ErrUnknownParameter},
    {103, &Rpc::ErrParameterSetError},
    {104, &Rpc::ErrMandatoryParameterMissing},
    {105, &Rpc::ErrInvalidValue},
    {106, &Rpc::ErrInvalidId},
    {107, &Rpc::ErrNoSpaceLeft},
    {108, &Rpc::ErrInvalidConfig},
    {109, &Rpc::ErrNotSupported},
    {110, &Rpc::ErrNotAvailable},
    {111, &Rpc::ErrFilenameAlreadyExists},
    {112, &Rpc::ErrFileNotFound},
    {113, &Rpc::ErrUnknownDestination},
    {114, &Rpc::ErrUnimplemented},
    {115, &Rpc::ErrResourceBusy},
    {116, &Rpc::ErrInvalidState},
    {117, &Rpc::ErrTimeout},
    {118, &Rpc::ErrResourceUnavailable},
    {119, &Rpc::ErrRemoteAddressMissing},
    {120, &Rpc::ErrNoConnection},
    {121, &Rpc::ErrNoIncomingCallPending},
    {122, &Rpc::ErrPinRequired},
    {123, &Rpc::ErrNotRegistered},
    {124, &Rpc::ErrPukRequired},
    {125, &Rpc::ErrPin2Required},
    {126, &Rpc::ErrPuk2Required},
    {127, &Rpc::ErrConnectionActive},
    {128, &Rpc::ErrLoopControlActive},
    {129, &Rpc::ErrMobileDataServiceOff},
    {130, &Rpc::ErrMobileDataServiceFailure},
    {131, &Rpc::ErrMobileDataServiceProcessing},
    {132, &Rpc::ErrUsbHostConnected},
    {133, &Rpc::ErrNotAvailableOn4G},
    {134, &Rpc::ErrNoCable},
    {135, &Rpc::ErrWifiOff},
    {136, &Rpc::ErrWifiFailure},
    {137, &Rpc::ErrWifiConnecting},
    {138, &Rpc::ErrAccountNotAccepted},
    {139, &Rpc::ErrIncompatibleWithSip1},
    {140, &Rpc::ErrInconsistantWithSip2},
    {141, &Rpc::ErrSip1NotConfigured},
    {200, &Rpc::ErrUnknownError},
    {201, &Rpc::ErrHardwareError},
    {202, &Rpc::ErrFileSystemError},
    {203, &Rpc::ErrOSError},
    {204, &Rpc::ErrUnknownCommand},};

// Entry n - 1 is the text numbered n; numbers without a text of their own
// (29-99, 142-199 and 200) point at "200-unknown error".
const std::array<const std::string*, kTableSize>& errorTable()
{
    // A function-local static is built on its first call, when the inline strings already exist,
    // and C++ runs its initialiser exactly once even if several threads make that first call
    // together.
    static const std::array<const std::string*, kTableSize> table = [] {
        std::array<const std::string*, kTableSize> t;
        // Filling first gives every gap the unknown-error text. The loop then overwrites the 75
        // numbered slots, and slot 199 gets that same pointer again.
        t.fill(&Rpc::ErrUnknownError);
        for (const NumberedText& e : kDeviceErrors)
            t[e.number - 1] = e.text;
        return t;
    }();
    return table;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

const std::string& deviceErrorString(unsigned int number)
{
    // Both checks keep number - 1 within 0..203. With 0, the unsigned subtraction would wrap to
    // the largest unsigned value.
    if (number == 0 || number > kTableSize)
        return Rpc::ErrUnknownError;
    return *errorTable()[number - 1];
}

int deviceErrorCode(const std::string& text)
{
    // Every text starts with its own three-digit number and a hyphen, so the
    // number names the only entry the text can equal.
    if (text.size() < 5 || !isDigit(text[0]) || !isDigit(text[1]) || !isDigit(text[2]) ||
        text[3] != '-')
        return kUnknownError;
    // Example: "117-timeout" gives 1*100 + 1*10 + 7 = 117, so only table slot 116 is compared.
    const unsigned int number = static_cast<unsigned int>((text[0] - '0') * 100 +
                                                          (text[1] - '0') * 10 + (text[2] - '0'));
    // "000" passes the digit test but has no slot, and 205..999 lie beyond the table.
    if (number == 0 || number > kTableSize)
        return kUnknownError;
    const std::string* entry = errorTable()[number - 1];
    // The address test rejects gap numbers and 200 alike, so "050-anything" and "200-unknown
    // error" both return 200. The text comparison rejects a right number with another phrase, such
    // as "112-file missing".
    if (entry == &Rpc::ErrUnknownError || *entry != text)
        return kUnknownError;
    return static_cast<int>(number);
}

bool isDeviceErrorText(const std::string& text)
{
    // deviceErrorCode gives 200 both for this text and for unrecognised text, so an explicit
    // comparison is needed to count the unknown-error text as an error.
    return deviceErrorCode(text) != kUnknownError || text == Rpc::ErrUnknownError;
}

int RpcParams::causeCode() const
{
    // Uses the "cause" key.
    return causeCode(Rpc::KeyCause);
}

int RpcParams::causeCode(const std::string& key) const
{
    // The pointer from value(key, true) is dereferenced directly. Any text it points at that is
    // not a numbered error text yields 200.
    return deviceErrorCode(*value(key, true));
}
