#pragma once

#include <QMetaType>
#include <QObject>

#include <string>

class QSelvaneSoftkeys;

// One of the device's ten programmable keys: a category, a function within it
// and the behaviour that goes with the category. The records live inside
// QSelvaneSoftkeys; every change goes through setCategory, setFunction or
// setBehavior, which write the key to the device and announce the change
// through the owner's signals.
class QSelvaneSoftkey
{
    Q_GADGET

public:
    enum Category : int
    {
        CategoryNone = -1,
        CategoryShortcuts = 0,
        CategoryContacts = 1,
        CategoryInfo = 2,
        CategoryTalkToStream = 3,
        CategoryTalkToSpeaker = 4,
        CategoryTalkToOutput = 5
    };
    Q_ENUM(Category)

    // The index of a function within its category, counted from 1.
    enum Function : int
    {
        FunctionNone = 0
    };
    Q_ENUM(Function)

    enum Behavior : int
    {
        BehaviorNone = 0,
        BehaviorTemporary = 1,
        BehaviorToggle = 2,
        BehaviorPulse = 3
    };
    Q_ENUM(Behavior)

    // Each of these returns false only when the device did not take the
    // change: the key then holds its previous assignment again (the signals
    // still go out, so listeners show what the key holds). A change that the
    // rules turn down (unchanged, out of range, not offered for this key) does
    // nothing and is no failure.
    //
    // category -1..5; the function follows (the first one the key allows).
    bool setCategory(int category);
    // Takes a function index or a function code (only the low 8 bits count).
    bool setFunction(int function);
    // Only the category's own behaviour is taken.
    bool setBehavior(int behavior);

    // "softkey1".."softkey10".
    std::string parameterName() const;
    // "" without category, else "CccFffBbb" with two upper-case hex digits each.
    std::string deviceValue() const;

    QSelvaneSoftkeys* owner = nullptr;
    int index = 0;
    // Bit n: category n may be chosen for this key.
    int categoryMask = 0;
    Category category = CategoryNone;
    Function function = FunctionNone;
    Behavior behavior = BehaviorNone;
    // Bit n - 1: function n may be chosen; -1 every function.
    int functionMask = -1;

private:
    friend class QSelvaneSoftkeys;

    // The assignment a refused write puts back.
    struct Assignment
    {
        Category category;
        Function function;
        Behavior behavior;
        int functionMask;
    };

    QSelvaneSoftkey() = default;
    Q_DISABLE_COPY(QSelvaneSoftkey)

    Assignment assignment() const;
    void restore(const Assignment& previous);
    bool applyFunction(int function, const Assignment& previous);
    bool writeSoftkey();
};

Q_DECLARE_METATYPE(QSelvaneSoftkey*)
