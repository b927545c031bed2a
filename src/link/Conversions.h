#pragma once

// Conversions between the text that travels in device parameters and the
// numbers, lists and character sets the rest of the program works with.
//
// Device text is untrusted, so a text that is not acceptable reads as 0
// (numbers) or as nothing (lists), never as an error or an exception; only
// readDecimal reports it, as its result.

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <list>
#include <string>
#include <vector>

// Number parsing. The whole text is checked first; an empty text or one with
// any character outside the accepted set reads as 0. Otherwise the number is
// read from the start of the text up to the first character that cannot
// continue it ("1.5" as an integer is 1, "5-3" is 5), a text that does not
// begin a number (".5" as an integer, a lone "-", "+-1") reads as 0, and a
// value beyond the type's range reads as the nearest limit of the type.

// Decimal, accepted characters "+-.0123456789".
qint32 toInt(const std::string& text);
qint32 toLong(const std::string& text);
qint16 toShort(const std::string& text);
// The same reading in 64 bits, for callers that must tell a text that is no
// number from "0": false, with number unchanged, where toInt reads 0 because
// the text is not acceptable or does not begin a number.
bool readDecimal(const std::string& text, qint64& number);
// The looser reading of numbers the device writes with text around them
// (" 12", "12MB"): blanks, then an optional sign, then at least one digit;
// the first character that is no digit ends the number, and a value beyond
// 64 bits reads as the nearest limit. False, with number unchanged, when no
// digit follows the blanks and the sign ("", "MB", "-", " +x").
bool readLeadingDecimal(const std::string& text, qint64& number);
// Decimal with an optional fraction, single precision, no exponent.
float toDouble(const std::string& text);

// Hexadecimal without prefix or sign, accepted characters
// "0123456789ABCDEFabcdef". hexToInt saturates at 7FFFFFFF, hexToUInt at
// FFFFFFFF: unsigned 32-bit words must be read with hexToUInt.
qint32 hexToInt(const std::string& text);
quint32 hexToUInt(const std::string& text);

// Number formatting.
std::string toString(qint32 value);
// Six significant digits, trailing zeros dropped ("0.5", "48000", "1e+06");
// always with '.' whatever the process locale.
std::string toString(float value);
// Upper-case digits padded with '0' on the left up to width; never cut.
// Negative values print as their 32-bit two's complement.
std::string toHexString(qint32 value, int width);
std::string toHexString(quint32 value, int width);
// Replaces out with "hh:mm:ss"; hours are not wrapped at 24 and every field
// has at least two digits ("100:00:00").
void secondsToHms(const quint64& seconds, std::string& out);

// Character sets: the model keeps device texts as Latin-1, the device speaks
// UTF-8. Only the two-byte sequences C2/C3 xx fold into one byte; anything
// else (characters beyond U+00FF, broken sequences) passes through as bytes.
std::string utf8ToLatin1(const std::string& text);
std::string latin1ToUtf8(const std::string& text);

// Escaped lists: items separated by a separator character, a backslash
// escaping the separator and itself.

// Appends text to out with a backslash before every special character and
// every backslash.
void escapeText(const std::string& text, std::string& out, const char* specials);
// Appends to out the item that starts at pos and returns the position after
// the separator that ended it, or std::string::npos when the text ended.
// Started at npos (or past the end) it appends nothing and returns npos.
std::size_t readToken(const std::string& text, std::string& out, std::size_t pos,
                      const char* separators);
// Appends the ','-separated items of text to items; an empty text gives no
// item, empty items are kept ("a,,b" gives "a", "", "b").
void splitList(const std::string& text, std::vector<std::string>& items);
// The same with '/' as the separator.
void splitPath(const std::string& text, std::vector<std::string>& items);
// Appends the items to out, each escaped, joined by ','.
void joinList(const std::vector<std::string>& items, std::string& out);
// The same with '/'.
void joinPath(const std::vector<std::string>& items, std::string& out);

// Plain splitting without escapes: appends the non-empty tokens found between
// runs of any of the separator characters and returns the size of the output
// afterwards.
std::size_t splitString(const std::string& text, std::vector<std::string>& tokens,
                        const char* separators);
std::size_t splitString(const std::string& text, std::list<std::string>& tokens,
                        const char* separators);

// IPv4 addresses as the operator types them and the link opens them: four
// decimal numbers 0..255, of one to three digits each, joined by dots, and
// nothing else. Short forms ("192.13" would be 192.0.0.13), spaces, signs,
// hexadecimal and IPv6 are refused. On success address holds the four
// numbers, the first in the highest byte; on failure it is unchanged.
bool readDottedQuad(const QString& text, quint32& address);
bool isDottedQuad(const QString& text);
