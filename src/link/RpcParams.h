#pragma once

#include "RpcValueMap.h"

#include <QtGlobal>

#include <cstddef>
#include <string>
#include <vector>

// The parameters of one request, reply or notification: a verb, key/value
// pairs ordered by the bytes of the key, and the names whose values (GET) or
// value lists (LIST) are asked for. A plain value: copy it, read and change
// its fields directly.
class RpcParams
{
public:
    enum Verb : qint32 {
        NoVerb = 0,
        ParamVerb = 1,
        DoVerb = 2,
        InfoVerb = 3,
        EventVerb = 4,
    };

    // How setValue and merge treat a key that is already present.
    enum InsertMode : int {
        KeepFirst = 0, // the stored value stays
        Replace = 1,   // the new value replaces it
        Append = 2,    // separator + new value appended (an empty stored value is replaced)
    };

    // What a request asks for; the call layer decides from it how partial
    // replies are merged.
    enum Kind : int {
        TargetKind = 0, // values addressed with "target" or "cat"
        GetKind = 1,    // GET names, or no values at all
        OtherKind = 2,  // values without an address
        ListKind = 3,   // LIST names
    };

    using ValueMap = RpcValueMap;
    using NameList = std::vector<std::string>;

    explicit RpcParams(int initialVerb = NoVerb) : verb(initialVerb) {}

    void clear(int newVerb);

    void setValue(const std::string& key, const std::string& value, int mode = KeepFirst,
                  char separator = ',');
    // The stored value, or when absent the shared empty text (orEmpty) or null.
    // A pointer to a stored value lasts only until values next changes size.
    const std::string* value(const std::string& key, bool orEmpty = true) const;

    void addGet(const std::string& name);
    void addList(const std::string& name);

    int classify() const;
    void merge(const RpcParams& other, int mode, char separator = ',');

    // Device error number of "cause" (or of the value under key); 200 when
    // absent or not a device error text.
    int causeCode() const;
    int causeCode(const std::string& key) const;

    // 0 with out replaced by the payload text; -1 with out unchanged when the
    // verb is not one of the four, or a key or name cannot be written so that
    // it reads back the same (see toPayload in the source).
    int toPayload(std::string& out) const;
    // 0 on success; -1 (container cleared, verb 0) when there is no known verb
    // word followed by ';'. Never reads outside [data, data + size).
    int fromPayload(const std::string& text);
    int fromPayload(const char* data, std::size_t size);

    // The wire word of a verb; empty for anything but the four verbs.
    static const char* verbWord(int verb);
    // The process-wide empty text that value() hands out for absent keys.
    static const std::string& emptyString();

    bool operator==(const RpcParams& other) const;
    bool operator!=(const RpcParams& other) const { return !(*this == other); }

    qint32 verb = NoVerb;
    ValueMap values;
    NameList gets;
    NameList lists;
};
