#include "Conversions.h"

#include <QVector>

#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

namespace {

const char DecimalChars[] = "+-.0123456789";
const char HexChars[] = "0123456789ABCDEFabcdef";

bool onlyChars(const std::string& text, const char* accepted)
{
    return !text.empty() && text.find_first_not_of(accepted) == std::string::npos;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// Reads an optionally signed run of decimal digits from position i of the
// text, as formatted stream extraction would, but saturating at the limits of
// T instead of ever computing an overflowing value. False, with value left
// alone, when no number begins there. What may surround the number is the
// callers' business.
template <typename T> bool decimalValue(const std::string& text, T& value, std::size_t i = 0)
{
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !isDigit(text[i]))
        return false;

    // The most negative value's magnitude has no positive twin in T (nor, for
    // 64 bits, in qint64), hence the detour through max.
    const quint64 maxMagnitude = negative ? quint64(-(std::numeric_limits<T>::min() + 1)) + 1
                                          : quint64(std::numeric_limits<T>::max());
    // Checked before each step, so that any number of digits is safe.
    quint64 magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const quint64 digit = quint64(text[i] - '0');
        if (magnitude > (maxMagnitude - digit) / 10) {
            value = negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
            return true;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        value = T(magnitude);
    else
        value = magnitude == 0 ? T(0) : T(-qint64(magnitude - 1) - 1);
    return true;
}

template <typename T> T decimalOrZero(const std::string& text)
{
    T value = 0;
    if (onlyChars(text, DecimalChars))
        decimalValue(text, value);
    return value;
}

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename T> T readHex(const std::string& text)
{
    if (!onlyChars(text, HexChars))
        return 0;
    const quint64 max = quint64(std::numeric_limits<T>::max());
    quint64 value = 0;
    for (char c : text) {
        value = value * 16 + quint64(hexDigit(c));
        if (value > max)
            return std::numeric_limits<T>::max();
    }
    return T(value);
}

std::string hexString(quint32 value, int width)
{
    static const char digits[] = "0123456789ABCDEF";
    char buffer[8];
    int n = 0;
    do {
        buffer[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    std::string out;
    if (width > n)
        out.assign(std::size_t(width - n), '0');
    while (n > 0)
        out += buffer[--n];
    return out;
}

template <typename Container>
std::size_t splitPlain(const std::string& text, Container& tokens, const char* separators)
{
    const char* seps = separators ? separators : "";
    std::size_t pos = text.find_first_not_of(seps);
    while (pos != std::string::npos) {
        const std::size_t end = text.find_first_of(seps, pos);
        tokens.push_back(
            text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos)
            break;
        pos = text.find_first_not_of(seps, end);
    }
    return tokens.size();
}

void splitEscaped(const std::string& text, std::vector<std::string>& items, const char* separator)
{
    if (text.empty())
        return;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        std::string item;
        pos = readToken(text, item, pos, separator);
        items.push_back(std::move(item));
    }
}

void joinEscaped(const std::vector<std::string>& items, std::string& out, const char* separator)
{
    bool first = true;
    for (const std::string& item : items) {
        if (!first)
            out += separator;
        first = false;
        escapeText(item, out, separator);
    }
}

} // namespace

qint32 toInt(const std::string& text)
{
    return decimalOrZero<qint32>(text);
}

qint32 toLong(const std::string& text)
{
    return decimalOrZero<qint32>(text);
}

qint16 toShort(const std::string& text)
{
    return decimalOrZero<qint16>(text);
}

bool readDecimal(const std::string& text, qint64& number)
{
    return onlyChars(text, DecimalChars) && decimalValue(text, number);
}

bool readLeadingDecimal(const std::string& text, qint64& number)
{
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    return decimalValue(text, number, start);
}

float toDouble(const std::string& text)
{
    if (!onlyChars(text, DecimalChars))
        return 0.0f;
    // The classic locale keeps '.' as the decimal point even after the
    // application has switched the C locale to the user's.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value; // on failure the stream stores 0, or the nearest finite limit
    return value;
}

qint32 hexToInt(const std::string& text)
{
    return readHex<qint32>(text);
}

quint32 hexToUInt(const std::string& text)
{
    return readHex<quint32>(text);
}

std::string toString(qint32 value)
{
    return std::to_string(value);
}

std::string toString(float value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string toHexString(qint32 value, int width)
{
    return hexString(quint32(value), width);
}

std::string toHexString(quint32 value, int width)
{
    return hexString(value, width);
}

void secondsToHms(const quint64& seconds, std::string& out)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2llu:%.2llu:%.2llu",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds % 3600 / 60),
                  static_cast<unsigned long long>(seconds % 60));
    out = buffer;
}

std::string utf8ToLatin1(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if ((lead == 0xC2 || lead == 0xC3) && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0xBF) {
                out += static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

namespace {

// Length of a well-formed UTF-8 sequence at pos that encodes a character
// beyond Latin-1 (U+0100 and up), else 0. utf8ToLatin1 keeps such characters
// as their raw bytes; writing them back unchanged keeps a name with, say, a
// euro sign intact instead of encoding its bytes a second time.
// The price: real Latin-1 text can form these patterns too. An accented
// letter from \xC4 (A with diaeresis) on, directly followed by signs from
// the no-break space to the inverted question mark (\xA0..\xBF), reads as
// such a sequence ("\xC9\xBB", E acute and a right guillemet, is U+027B)
// and reaches the device as that one character. Names and texts that the
// device sent with characters beyond Latin-1, and that must survive being
// written back, are far more common than those pairs.
std::size_t beyondLatin1Sequence(const std::string& text, std::size_t pos)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto lead = at(pos);
    std::size_t length = 0;
    unsigned int lowest = 0;
    if (lead >= 0xC4 && lead <= 0xDF) {
        length = 2;
        lowest = 0x100;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    unsigned int code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = at(pos + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string latin1ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += text[i];
            continue;
        }
        if (const std::size_t kept = beyondLatin1Sequence(text, i)) {
            out.append(text, i, kept);
            i += kept - 1;
            continue;
        }
        out += static_cast<char>(0xC0 | (byte >> 6));
        out += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return out;
}

void escapeText(const std::string& text, std::string& out, const char* specials)
{
    const char* special = specials ? specials : "";
    for (char c : text) {
        if (c == '\\' || (c != '\0' && std::strchr(special, c)))
            out += '\\';
        out += c;
    }
}

std::size_t readToken(const std::string& text, std::string& out, std::size_t pos,
                      const char* separators)
{
    if (pos == std::string::npos || pos > text.size())
        return std::string::npos;
    std::string stops(separators ? separators : "");
    stops += '\\';
    for (;;) {
        const std::size_t q = text.find_first_of(stops, pos);
        if (q == std::string::npos) {
            out.append(text, pos, std::string::npos);
            return std::string::npos;
        }
        out.append(text, pos, q - pos);
        if (text[q] != '\\')
            return q + 1;
        if (q + 1 >= text.size())
            return std::string::npos; // a trailing backslash escapes nothing
        out += text[q + 1];
        pos = q + 2;
    }
}

void splitList(const std::string& text, std::vector<std::string>& items)
{
    splitEscaped(text, items, ",");
}

void splitPath(const std::string& text, std::vector<std::string>& items)
{
    splitEscaped(text, items, "/");
}

void joinList(const std::vector<std::string>& items, std::string& out)
{
    joinEscaped(items, out, ",");
}

void joinPath(const std::vector<std::string>& items, std::string& out)
{
    joinEscaped(items, out, "/");
}

std::size_t splitString(const std::string& text, std::vector<std::string>& tokens,
                        const char* separators)
{
    return splitPlain(text, tokens, separators);
}

std::size_t splitString(const std::string& text, std::list<std::string>& tokens,
                        const char* separators)
{
    return splitPlain(text, tokens, separators);
}

bool readDottedQuad(const QString& text, quint32& address)
{
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QStringRef& part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        quint32 number = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            number = number * 10 + quint32(c.unicode() - '0');
        }
        if (number > 255)
            return false;
        value = (value << 8) | number;
    }
    address = value;
    return true;
}

bool isDottedQuad(const QString& text)
{
    quint32 ignored = 0;
    return readDottedQuad(text, ignored);
}
