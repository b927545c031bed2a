/*
 * Unit tests for the SIP account model, with accounts built from a number alone and no link to a
 * device. They check how a registrar string splits into host and port. They check how registration
 * state and cause are taken from info events and from reads, and which device keys each account
 * number uses. They also check how the password is protected for the wire. The crypto tests swap
 * the random source through CryptoPlatform and put the previous one back before asserting.
 */
#include "CredentialProtection.h"
#include "CryptoPlatform.h"
#include "TComSipAccount.h"

#include <QtTest>

namespace {

// Installed as the random source; it writes nothing and reports failure, so encryption cannot
// obtain random bytes.
bool failingRandomSource(unsigned char*, int)
{
    return false;
}

} // namespace

class TestSipAccount : public QObject
{
    Q_OBJECT

private slots:
    void registrarHostAndPort_data();
    void registrarHostAndPort();
    void registrationFromInfo_data();
    void registrationFromInfo();
    void registrationFromRead_data();
    void registrationFromRead();
    void readReplacesInfoCause();
    void keysFollowTheAccountNumber_data();
    void keysFollowTheAccountNumber();
    void clearKeepsNumber();
    void withoutLinkNothingIsSent();
    void passwordIsReadUnprotectedAndFolded();
    void wireTextsAreUtf8AndPasswordProtected();
    void unprotectablePasswordHasNoWireText();
    void decryptPassesThroughUnprotectedText();
};

void TestSipAccount::registrarHostAndPort_data()
{
    QTest::addColumn<QByteArray>("registrar");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("port");
    // 5060 is the fallback whenever the text after the last colon yields no positive number.
    QTest::newRow("empty") << QByteArray() << QByteArray() << 5060;
    QTest::newRow("no colon") << QByteArray("sip.example.org") << QByteArray("sip.example.org")
                              << 5060;
    QTest::newRow("port") << QByteArray("sip.example.org:5070") << QByteArray("sip.example.org")
                          << 5070;
    QTest::newRow("trailing colon") << QByteArray("host:") << QByteArray("host") << 5060;
    QTest::newRow("port 0") << QByteArray("host:0") << QByteArray("host") << 5060;
    QTest::newRow("letters") << QByteArray("host:sip") << QByteArray("host") << 5060;
    // Only the leading digits count, so 5080x reads as 5080.
    QTest::newRow("leading digits") << QByteArray("host:5080x") << QByteArray("host") << 5080;
    QTest::newRow("signed") << QByteArray("host:-5") << QByteArray("host") << 5060;
    // The split happens at the last colon, so the colons inside a bracketed IPv6 address stay in
    // the host.
    QTest::newRow("last colon counts") << QByteArray("[::1]:5061") << QByteArray("[::1]") << 5061;
    // A number too long for int falls back to 5060, like a sign, zero or letters do.
    QTest::newRow("too long for a number")
        << QByteArray("host:99999999999999999999") << QByteArray("host") << 5060;
}

void TestSipAccount::registrarHostAndPort()
{
    QFETCH(QByteArray, registrar);
    QFETCH(QByteArray, host);
    QFETCH(int, port);
    TComSipAccount account(1);
    account.registrar = registrar.toStdString();
    QCOMPARE(QByteArray::fromStdString(account.registrarHost()), host);
    QCOMPARE(account.registrarPort(), port);
}

void TestSipAccount::registrationFromInfo_data()
{
    // From info events, only the exact lowercase word "registered" sets registered, and the cause
    // is stored as given, even when it is empty.
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QByteArray>("cause");
    QTest::addColumn<bool>("registered");
    QTest::newRow("registered") << QByteArray("registered") << QByteArray() << true;
    QTest::newRow("case matters") << QByteArray("Registered") << QByteArray("403-forbidden")
                                  << false;
    QTest::newRow("unregistered with cause")
        << QByteArray("unregistered") << QByteArray("408-timeout") << false;
    QTest::newRow("nothing") << QByteArray() << QByteArray() << false;
}

void TestSipAccount::registrationFromInfo()
{
    QFETCH(QByteArray, state);
    QFETCH(QByteArray, cause);
    QFETCH(bool, registered);
    TComSipAccount account(1);
    // Seeded so every row shows the cause being overwritten, including by an empty one.
    account.cause = "stale";
    QVERIFY(account.setRegistrationState(state.toStdString(), cause.toStdString()));
    QCOMPARE(account.registered, registered);
    QCOMPARE(QByteArray::fromStdString(account.cause), cause);
}

void TestSipAccount::registrationFromRead_data()
{
    // From reads, registered and unregistered clear the cause, and any other non-empty word
    // becomes the cause itself, e.g. registering.
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QByteArray>("cause");
    QTest::newRow("registered") << QByteArray("registered") << true << QByteArray();
    QTest::newRow("unregistered") << QByteArray("unregistered") << false << QByteArray();
    QTest::newRow("other word") << QByteArray("registering") << false << QByteArray("registering");
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
}

void TestSipAccount::registrationFromRead()
{
    QFETCH(QByteArray, state);
    QFETCH(bool, registered);
    QFETCH(QByteArray, cause);
    TComSipAccount account(2);
    // Starts from the opposite value so each row proves that parseState writes registered.
    account.registered = !registered;
    account.cause = "stale";
    QVERIFY(account.parseState(state.toStdString()));
    QCOMPARE(account.registered, registered);
    QCOMPARE(QByteArray::fromStdString(account.cause), cause);
}

void TestSipAccount::readReplacesInfoCause()
{
    TComSipAccount account(1);
    account.setRegistrationState("failed", "401-unauthorized");
    QCOMPARE(account.cause, std::string("401-unauthorized"));
    // A read after an info event replaces the detailed cause with the bare state word.
    account.parseState("failed");
    QVERIFY(!account.registered);
    QCOMPARE(account.cause, std::string("failed"));
}

void TestSipAccount::keysFollowTheAccountNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("suffix");
    // Only account 2 adds a suffix; accounts 1, 3 and 0 all use the unsuffixed keys.
    QTest::newRow("account 1") << 1 << QString();
    QTest::newRow("account 2") << 2 << QString("2");
    QTest::newRow("account 3") << 3 << QString();
    QTest::newRow("account 0") << 0 << QString();
}

void TestSipAccount::keysFollowTheAccountNumber()
{
    QFETCH(int, number);
    QFETCH(QString, suffix);
    const TComSipAccount account(number);
    const std::string s = suffix.toStdString();
    QCOMPARE(account.key(TComSipAccount::FieldRegistrar), "sip_registrar" + s);
    QCOMPARE(account.key(TComSipAccount::FieldUser), "sip_user" + s);
    QCOMPARE(account.key(TComSipAccount::FieldDisplayName), "sip_display_name" + s);
    QCOMPARE(account.key(TComSipAccount::FieldAuthUser), "sip_auth_user" + s);
    QCOMPARE(account.key(TComSipAccount::FieldPassword), "sip_password" + s);
}

void TestSipAccount::clearKeepsNumber()
{
    TComSipAccount account(2);
    account.registered = true;
    account.cause = account.registrar = account.user = "x";
    account.displayName = account.authUser = account.password = "y";
    account.clear();
    QCOMPARE(account.number, 2);
    QVERIFY(!account.registered);
    // All six text fields end empty while number stays 2.
    for (const std::string* text : {&account.cause, &account.registrar, &account.user,
                                    &account.displayName, &account.authUser, &account.password})
        QVERIFY(text->empty());
}

void TestSipAccount::withoutLinkNothingIsSent()
{
    TComSipAccount account(1);
    // With no link, setters still store the value and return true, even with true as the second
    // argument; fetches fail and leave the stored value alone.
    QVERIFY(account.setUser("alice", true));
    QCOMPARE(account.user, std::string("alice"));
    QVERIFY(account.setPassword("secret", true));
    QCOMPARE(account.password, std::string("secret"));
    QVERIFY(!account.fetchUser());
    QVERIFY(!account.fetchPassword());
    QCOMPARE(account.user, std::string("alice"));
}

void TestSipAccount::passwordIsReadUnprotectedAndFolded()
{
    const QByteArray utf8 = QString::fromUtf8("Pässwort").toUtf8();
    QByteArray text;
    // Produces the protected form of the UTF-8 bytes, the form parsePassword gets from a device
    // that protects it.
    QVERIFY(encryptPassword(utf8.constData(), utf8.size(), &text) > 0);

    TComSipAccount account(1);
    QVERIFY(account.parsePassword(text.toStdString()));
    // parsePassword removes the protection and folds the UTF-8 to Latin-1, so ä becomes the single
    // byte 0xE4.
    QCOMPARE(account.password, std::string("P\xe4sswort"));

    // A device that sends the password in clear: taken as it is, folded.
    QVERIFY(account.parsePassword(utf8.toStdString()));
    QCOMPARE(account.password, std::string("P\xe4sswort"));
    QVERIFY(account.parsePassword("plain"));
    QCOMPARE(account.password, std::string("plain"));
}

void TestSipAccount::wireTextsAreUtf8AndPasswordProtected()
{
    TComSipAccount account(2);
    account.user = "J\xfcrgen";
    account.password = "P\xe4sswort";
    // Latin-1 ü goes out as its two-byte UTF-8 form.
    QCOMPARE(account.wireText(TComSipAccount::FieldUser).value_or("(none)"),
             std::string("J\xc3\xbcrgen"));

    const std::optional<std::string> wire = account.wireText(TComSipAccount::FieldPassword);
    QVERIFY(wire);
    // The protected text is 56 characters here; decryptPassword returns 9, the UTF-8 byte length
    // of Pässwort (8 letters, with ä taking two bytes).
    QCOMPARE(int(wire->size()), 56);
    QByteArray clear;
    QCOMPARE(decryptPassword(wire->data(), int(wire->size()), &clear), 9);
    QCOMPARE(clear, QString::fromUtf8("Pässwort").toUtf8());
}

void TestSipAccount::unprotectablePasswordHasNoWireText()
{
    // The previous source is kept so it can be put back.
    const auto previous = CryptoPlatform::replaceRandomSourceForTests(failingRandomSource);
    TComSipAccount account(1);
    account.password = "secret";
    const bool protectedAnyway = bool(account.wireText(TComSipAccount::FieldPassword));
    const bool encrypted = bool(encryptSipPassword("secret"));
    // Restored before the QVERIFYs because a failing QVERIFY returns from the test at once and
    // would leave the failing source installed for the tests after it.
    CryptoPlatform::replaceRandomSourceForTests(previous);
    QVERIFY(!protectedAnyway);
    QVERIFY(!encrypted);
}

void TestSipAccount::decryptPassesThroughUnprotectedText()
{
    QCOMPARE(decryptSipPassword("secret"), std::string("secret"));
    const std::string looksLikeBase64(56, 'A');
    // Same length as the wire text above, yet it comes back exactly as it went in.
    QCOMPARE(decryptSipPassword(looksLikeBase64), looksLikeBase64);
    const std::optional<std::string> text = encryptSipPassword("secret");
    QVERIFY(text);
    QCOMPARE(decryptSipPassword(*text), std::string("secret"));
}

QTEST_GUILESS_MAIN(TestSipAccount)
#include "tst_sipaccount.moc"
