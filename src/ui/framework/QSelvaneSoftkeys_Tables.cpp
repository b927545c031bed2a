// Names, function codes and the choices a key offers.

#include "QSelvane.h"
#include "QSelvaneSoftkeys.h"
#include "TComDevice.h"

#include <QCoreApplication>

#include <array>

namespace {

using Key = QSelvaneSoftkey;

// Translation context for every name below, so the names are translated under the key class's
// context rather than under an anonymous one.
constexpr const char* kContext = "QSelvaneSoftkey";

// Local tr for the free functions here: translates text in kContext with no disambiguation and no
// plural count.
QString tr(const char* text)
{
    return QCoreApplication::translate(kContext, text, nullptr, -1);
}

// The firmware from which a contact key can also switch every PGM button off.
constexpr int kAllPgmOffFirmware = 0x10102;

// Functions per category, Shortcuts to Talk to Output.
constexpr std::array<int, 6> kFunctionCount = {9, 3, 2, 16, 8, 10};

// Indexed by function - 1: function 1 is Home, function 9 is Status.
constexpr std::array<const char*, 9> kShortcutNames = {
    "Home", "Mixer", "Inputs", "Network", "Coding", "Audio", "Book", "Tools", "Status"};

// Talk to Stream: function 4 * side + destination + 1.
constexpr std::array<const char*, 4> kStreamSides = {"1", "2", "A", "B"};
// 4 sides by 4 destinations give the category's 16 functions; e.g. function 6 gives i = 5, side 5
// / 4 = 1 ("2") and destination 5 % 4 = 1, so "2 Talk Stream2L".
constexpr std::array<const char*, 4> kStreamDestinations = {"Stream1R", "Stream2L", "Stream2R",
                                                            "Voice"};

// Talk to Speaker, functions 1..8: who talks, to whom, and to whom while the
// device sits in its docking station (where side 2 and B share a speaker).
struct SpeakerPair
{
    const char* side;
    const char* other;
    const char* otherDocked;
};
// Indexed by function - 1, so function 1 reads "1 Talk 2", or "1 Talk 2/B" while docked.
constexpr std::array<SpeakerPair, 8> kSpeakerPairs = {{
    {"1", "2", "2/B"},
    {"1", "A", "A"},
    {"2", "1", "1"},
    {"2", "A", "A"},
    {"A", "1", "1"},
    {"A", "2", "2/B"},
    {"B", "1", "1"},
    {"B", "A", "A"},
}};

// Talk to Output: function 5 * side + destination + 1.
constexpr std::array<const char*, 2> kOutputSides = {"A", "B"};
// 2 sides by 5 destinations give the category's 10 functions; e.g. function 8 gives i = 7, side 7
// / 5 = 1 ("B") and destination 7 % 5 = 2, so "B Talk AES67 Ch1".
constexpr std::array<const char*, 5> kOutputDestinations = {"LINE1", "LINE2", "AES67 Ch1",
                                                            "AES67 Ch2", "AES67 Ch3"};

// The pattern is translated; the side and the destination are filled in untranslated.
QString talkName(const char* side, const char* other)
{
    return tr("%1 Talk %2").arg(QLatin1String(side), QLatin1String(other));
}

// Turns an int into the unsigned subscript std::array takes; it checks nothing, so the value must
// already be in range.
std::size_t at(int value)
{
    return static_cast<std::size_t>(value);
}

// The streams a key can talk to follow from its position on the device; the
// voice line only exists with the mobile option.
int streamMask(int keyIndex, bool mobile)
{
    struct Row
    {
        int mask;
        int voice;
    };
    // One row per key index 0..9, and bit n of a mask stands for function n + 1. 0x7 is functions
    // 1..3 of side 1, 0x70 of side 2, 0x700 of side A and 0x7000 of side B; each voice bit is that
    // side's fourth function. E.g. key 4 with the mobile option gives 0x707 | 0x808 = 0xF0F, which
    // is functions 1..4 and 9..12.
    static constexpr std::array<Row, QSelvaneSoftkeys::KeyCount> kRows = {{
        {0x7, 0x8},
        {0x7, 0x8},
        {0x70, 0x80},
        {0x70, 0x80},
        {0x707, 0x808},
        {0x7, 0x8},
        {0x70, 0x80},
        {0x7070, 0x8080},
        {0x700, 0x800},
        {0x7000, 0x8000},
    }};
    // keyIndex must be 0..9; there is no fallback row.
    const Row& row = kRows[at(keyIndex)];
    return mobile ? row.mask | row.voice : row.mask;
}

int speakerMask(int keyIndex, int current)
{
    // Keys 0..7 only: 0x1 is function 1 ("1 Talk 2"), 0x4 is function 3 ("2 Talk 1"), 0x33 is
    // functions 1, 2, 5 and 6 (sides 1 and A), and 0xCC is functions 3, 4, 7 and 8 (sides 2 and
    // B). Keys 8 and 9 keep the mask they already have.
    static constexpr std::array<int, 8> kMasks = {0x1, 0x1, 0x4, 0x4, 0x33, 0x33, 0xCC, 0xCC};
    return keyIndex < 8 ? kMasks[at(keyIndex)] : current;
}

// The AES67 channels join the line outputs with the AES67 option.
int outputMask(int keyIndex, bool ravenna, int current)
{
    // Keys 4, 5 and 8 get side A: 0x3 is LINE1 and LINE2 (functions 1 and 2) and 0x1C the three
    // AES67 channels (3..5). Keys 6, 7 and 9 get side B: 0x60 is functions 6 and 7, and 0x380
    // functions 8..10. Other keys keep their mask.
    switch (keyIndex) {
    case 4:
    case 5:
    case 8:
        return ravenna ? 0x3 | 0x1C : 0x3;
    case 6:
    case 7:
    case 9:
        return ravenna ? 0x60 | 0x380 : 0x60;
    default:
        return current;
    }
}

bool validCategory(int category)
{
    // functionName, functionCode and functionMap test this before they index kFunctionCount by the
    // category.
    return category >= Key::CategoryShortcuts && category <= Key::CategoryTalkToOutput;
}

} // namespace

QString QSelvaneSoftkeys::categoryName(int category)
{
    switch (category) {
    case Key::CategoryShortcuts:
        return tr("Shortcuts");
    case Key::CategoryContacts:
        return tr("Contacts");
    case Key::CategoryInfo:
        return tr("Info");
    case Key::CategoryTalkToStream:
        return tr("Talk to Stream");
    case Key::CategoryTalkToSpeaker:
        return tr("Talk to Speaker");
    case Key::CategoryTalkToOutput:
        return tr("Talk to Output");
    default:
        // Covers CategoryNone and any unknown value.
        return tr("None");
    }
}

QString QSelvaneSoftkeys::functionName(int category, int function)
{
    // Only the low byte counts, so a function code and its plain index give the same name.
    const int index = function & 0xFF;
    // An unknown category or an index out of the category's range gives "None"; index 0 always
    // does.
    if (!validCategory(category) || index < 1 || index > kFunctionCount[at(category)])
        return tr("None");
    const int i = index - 1;
    switch (category) {
    case Key::CategoryShortcuts:
        return tr(kShortcutNames[at(i)]);
    case Key::CategoryContacts:
        // Function 3 is named whatever the firmware; functionMap decides whether it is offered.
        return index == 3 ? tr("All PGM Buttons Off") : tr("Contact %1").arg(index);
    case Key::CategoryInfo:
        return tr("Info %1").arg(index);
    case Key::CategoryTalkToStream:
        return talkName(kStreamSides[at(i / 4)], kStreamDestinations[at(i % 4)]);
    case Key::CategoryTalkToSpeaker: {
        const SpeakerPair& pair = kSpeakerPairs[at(i)];
        // Reads the process-wide device, not the key's owner, so a model made with its own device
        // still follows the process-wide docked state here.
        const bool docked = TComDevice::instance()->docked;
        return talkName(pair.side, docked ? pair.otherDocked : pair.other);
    }
    default:
        // Only Talk to Output reaches this point, since validCategory rejected anything past it.
        return talkName(kOutputSides[at(i / 5)], kOutputDestinations[at(i % 5)]);
    }
}

QString QSelvaneSoftkeys::behaviorName(int behavior)
{
    switch (behavior) {
    case Key::BehaviorTemporary:
        return tr("Temporary");
    case Key::BehaviorToggle:
        return tr("Toggle");
    case Key::BehaviorPulse:
        return tr("Pulse");
    default:
        return tr("Not Applicable");
    }
}

int QSelvaneSoftkeys::functionCode(int category, int function)
{
    const int index = function & 0xFF;
    const bool known =
        validCategory(category) && index >= 1 && index <= kFunctionCount[at(category)];
    // A known function puts its index in both bytes, e.g. function 6 gives 6 + 1536 = 0x0606. An
    // unknown one gives index - 256 masked to 16 bits, e.g. index 0 gives 0xFF00. A code passed
    // back in keeps its low byte, so it maps to itself.
    return (index + 256 * (known ? index : -1)) & 0xFFFF;
}

int QSelvaneSoftkeys::categoryBehavior(int category)
{
    switch (category) {
    case Key::CategoryShortcuts:
        return Key::BehaviorPulse;
    case Key::CategoryContacts:
        return Key::BehaviorToggle;
    case Key::CategoryTalkToStream:
    case Key::CategoryTalkToSpeaker:
    case Key::CategoryTalkToOutput:
        return Key::BehaviorTemporary;
    // Info and any unlisted value have no behaviour.
    default:
        return Key::BehaviorNone;
    }
}

QMap<int, QString> QSelvaneSoftkeys::categoryMap(QSelvaneSoftkey* key)
{
    QMap<int, QString> map;
    map.insert(Key::CategoryNone, categoryName(Key::CategoryNone));
    // Without a key, only None is offered.
    if (!key)
        return map;
    // Each category needs its bit in the key's categoryMask. Talk to Output is left out of the
    // loop and is offered only while the owner's device is docked.
    for (int category = Key::CategoryShortcuts; category < Key::CategoryTalkToOutput; ++category) {
        if (key->categoryMask & (1 << category))
            map.insert(category, categoryName(category));
    }
    if (key->owner->deviceDocked() && (key->categoryMask & (1 << Key::CategoryTalkToOutput)))
        map.insert(Key::CategoryTalkToOutput, categoryName(Key::CategoryTalkToOutput));
    return map;
}

QMap<int, QString> QSelvaneSoftkeys::functionMap(QSelvaneSoftkey* key, int category, bool withCodes)
{
    QMap<int, QString> map;
    // A null key or an unknown category yields the single FunctionNone entry, keyed by
    // FunctionNone even when withCodes is set.
    if (!key || !validCategory(category)) {
        map.insert(Key::FunctionNone, functionName(category, Key::FunctionNone));
        return map;
    }
    const int options = key->owner->deviceOptions();
    int count = kFunctionCount[at(category)];
    switch (category) {
    case Key::CategoryContacts:
        // At or below kAllPgmOffFirmware, only Contact 1 and Contact 2 are offered.
        if (QSelvane::firmwareVersion <= kAllPgmOffFirmware)
            count = 2;
        break;
    case Key::CategoryTalkToStream:
        // The talk cases write the key's functionMask, so asking for choices changes the key. The
        // stream mask always replaces it; the speaker and output masks replace it only for the
        // keys they list.
        key->functionMask = streamMask(key->index, options & TComDevice::OptMobile);
        break;
    case Key::CategoryTalkToSpeaker:
        key->functionMask = speakerMask(key->index, key->functionMask);
        break;
    case Key::CategoryTalkToOutput:
        key->functionMask =
            outputMask(key->index, options & TComDevice::OptRavenna, key->functionMask);
        break;
    default:
        break;
    }
    // Function n is offered when bit n - 1 of functionMask is set; Shortcuts and Info use the mask
    // as it stands.
    for (int function = 1; function <= count; ++function) {
        if (key->functionMask & (1 << (function - 1)))
            map.insert(withCodes ? functionCode(category, function) : function,
                       functionName(category, function));
    }
    return map;
}

QMap<int, QString> QSelvaneSoftkeys::behaviorMap(QSelvaneSoftkey* key, int category)
{
    QMap<int, QString> map;
    // The key is not consulted: the one entry is the category's behaviour, e.g. Pulse for
    // Shortcuts or Not Applicable for Info.
    const int behavior = categoryBehavior(category);
    map.insert(behavior, behaviorName(behavior));
    return map;
}
