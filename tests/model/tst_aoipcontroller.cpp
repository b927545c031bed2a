/*
 * Runs TComAoIPController against the fake device from DeviceRig. Each test gets a new controller
 * on the shared m_com, with the recorded requests cleared, and cleanup restores the crypto random
 * source that init saved. Reads are checked as two requests: one scoped to the network for
 * settings keys and one without a network for status keys, with the second skipped when the first
 * fails. Writes are checked as one request that is refused whole if any key fails, with passwords
 * sent protected and cached in clear. Setters, word parsers, subscription on open and reset, and
 * handling of registration infos are covered too.
 */
#include "CCom.h"
#include "CredentialProtection.h"
#include "CryptoPlatform.h"
#include "DeviceRig.h"
#include "TComAoIPController.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using AoIP = TComAoIPController;
using Values = std::map<std::string, std::string>;
using Keys = std::vector<std::string>;

// The network name every test opens the controller on. Settings requests must carry it.
const std::string Aoip = "aoip";

// A random source that always reports failure, so password protection cannot complete.
bool failingRandomSource(unsigned char*, int)
{
    return false;
}

// Returns the clear text, or "(not protected)" when decryptPassword reports failure, so an
// unprotected value can never equal an expected clear text.
std::string unprotect(const std::string& text)
{
    QByteArray clear;
    if (decryptPassword(text.data(), int(text.size()), &clear) < 0)
        return "(not protected)";
    return clear.toStdString();
}

// Protects a clear text the same way the controller must, so the fake device can hold a protected
// password for reads. The result of encryptPassword is not checked.
std::string protect(const std::string& clear)
{
    QByteArray text;
    encryptPassword(clear.data(), int(clear.size()), &text);
    return text.toStdString();
}

// The keys the controller writes, in no particular order.
const Keys kWritableKeys = {
    AoIP::KeyAudioMode,      AoIP::KeyStreamPattern, AoIP::KeyDoubleCodec,
    AoIP::KeyDoubleStream,   AoIP::KeyJitterab,      AoIP::KeySipMode,
    AoIP::KeySipAccCalls,    AoIP::KeySipChkCalls,   AoIP::KeySipUseUport2,
    AoIP::KeySipSessTimers,  AoIP::KeyDrtpAccCalls,  AoIP::KeyDrtpSendOnly,
    AoIP::KeyStunMode,       AoIP::KeySipDefAccount, AoIP::KeySipKaInterval,
    AoIP::KeySipKaTarget,    AoIP::KeySipReRegTo,    AoIP::KeySipUdpPort,
    AoIP::KeyRtpStartPort,   AoIP::KeyDrtpRtpPort,   AoIP::KeyDrtpRelTimeout,
    AoIP::KeyRtpTos,         AoIP::KeyMpEcmBfShift,  AoIP::KeyStunServer,
    AoIP::KeySipProxy,       AoIP::KeySipRegistrar,  AoIP::KeySipUser,
    AoIP::KeySipDisplayName, AoIP::KeySipAuthUser,   AoIP::KeySipPassword,
    AoIP::KeySipRegistrar2,  AoIP::KeySipUser2,      AoIP::KeySipDisplayName2,
    AoIP::KeySipAuthUser2,   AoIP::KeySipPassword2,
};

} // namespace

class TestAoIPController : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openSubscribesToBothRegistrations_data();
    void openSubscribesToBothRegistrations();
    void resetUnsubscribesOnlyWhenOpen();

    void statusKeysAreReadWithoutNetwork();
    void statusReadIsSkippedWhenSettingsReadFails();
    void statusKeysAloneNeedOneRequest();
    void readAllFillsSettingsAndAccounts();
    void fetchFoldsDeviceText();

    void writesDefaults_data();
    void writesDefaults();
    void passwordsGoOutProtected();
    void unprotectablePasswordIsNeverSent();
    void linkedAccountSendsProtectedPassword();
    void writeWithoutWritableKeysSendsNothing();
    void writeFailsWhenOneKeyIsRefused();

    void settersGuardAndSend();
    void refusedSetterKeepsCache();
    void parsersMapDeviceWords();

    void registrationInfosReachBothAccounts();
    void otherNotificationsAreNotTaken();

private:
    // The keys the request at that index asked for with GET. at() throws if fewer requests were
    // recorded.
    Keys getsOf(int request) const;

    std::unique_ptr<TComAoIPController> m_aoip;
    // The random source that was active before init, put back by cleanup so that swapping in
    // failingRandomSource cannot leak into later tests.
    CryptoPlatform::RandomSource m_random = nullptr;
};

// replaceRandomSourceForTests returns the source it replaces, and that is what cleanup restores.
// Requests are cleared after the controller is built, so each test sees only its own traffic.
void TestAoIPController::init()
{
    m_random = CryptoPlatform::replaceRandomSourceForTests(nullptr);
    START_FAKE_DEVICE();
    m_aoip = std::make_unique<TComAoIPController>(m_com.get());
    m_dev->clearRequests();
}

void TestAoIPController::cleanup()
{
    // The controller is destroyed before the device stops, and the random source is restored only
    // after both are gone.
    m_aoip.reset();
    stopDevice();
    CryptoPlatform::replaceRandomSourceForTests(m_random);
}

Keys TestAoIPController::getsOf(int request) const
{
    return m_dev->requests().at(std::size_t(request)).params.gets;
}

void TestAoIPController::openSubscribesToBothRegistrations_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::newRow("accepted") << false;
    QTest::newRow("refused") << true;
}

// open returns true and ends in state 0 through state 1 even when the device refuses to subscribe.
// It sends one subscribe request for each registration info, account 1 first.
void TestAoIPController::openSubscribesToBothRegistrations()
{
    QFETCH(bool, refuse);
    if (refuse)
        m_dev->on("DO", "subscribe").fail("115-resource busy");
    std::vector<int> states;
    connect(m_aoip.get(), &TComController::controllerStateChanged, this,
            [&states](TComController* c) { states.push_back(c->state()); });

    QVERIFY(m_aoip->open(Aoip, 0, false));
    QCOMPARE(m_aoip->state(), 0);
    QCOMPARE(states, (std::vector<int>{1, 0}));
    QCOMPARE(m_aoip->networkName, Aoip);
    QCOMPARE(int(m_dev->requests().size()), 2);
    const auto& first = m_dev->requests()[0];
    const auto& second = m_dev->requests()[1];
    QCOMPARE(first.verb, std::string("DO"));
    QCOMPARE(first.action, std::string("subscribe"));
    QCOMPARE(first.value("info"), std::string("sip_registration"));
    QCOMPARE(second.action, std::string("subscribe"));
    QCOMPARE(second.value("info"), std::string("sip_registration2"));
}

void TestAoIPController::resetUnsubscribesOnlyWhenOpen()
{
    QSignalSpy stateSpy(m_aoip.get(), &TComController::controllerStateChanged);
    // reset on a controller that was never opened changes no state and sends nothing.
    m_aoip->reset();
    QCOMPARE(stateSpy.count(), 0);
    QVERIFY(m_dev->requests().empty());

    m_dev->setParam("network", "", AoIP::KeyAoipVersion, "3.2.1");
    QVERIFY(m_aoip->open(Aoip, 0, false));
    QVERIFY(m_aoip->readParams({AoIP::KeyAoipVersion}));
    m_aoip->setRtpStartPort(7000, false);
    m_aoip->setSipMode(true, false);
    m_aoip->account1.setRegistrationState("registered", "");
    m_aoip->account2.setUser("bob", false);
    m_aoip->stunNatType = AoIP::NatOpen;
    m_aoip->publicAddr = "192.0.2.1";
    m_dev->clearRequests();
    stateSpy.clear();

    // After open, reset unsubscribes both infos in the same order as open, moves the state to -1
    // and resets the cached settings and accounts to defaults. The RTP start port goes to 5006,
    // while a fresh controller has 5004. The version, the network name and account 2's number
    // survive the reset.
    m_aoip->reset();
    QCOMPARE(stateSpy.count(), 1);
    QCOMPARE(m_aoip->state(), -1);
    QCOMPARE(int(m_dev->requests().size()), 2);
    QCOMPARE(m_dev->requests()[0].action, std::string("unsubscribe"));
    QCOMPARE(m_dev->requests()[0].value("info"), std::string("sip_registration"));
    QCOMPARE(m_dev->requests()[1].value("info"), std::string("sip_registration2"));
    QCOMPARE(m_aoip->rtpStartPort, 5006);
    QVERIFY(!m_aoip->sipMode);
    QVERIFY(!m_aoip->account1.registered);
    QVERIFY(m_aoip->account2.user.empty());
    QCOMPARE(m_aoip->account2.number, 2);
    QCOMPARE(m_aoip->stunNatType, int(AoIP::NatUnknown));
    QVERIFY(m_aoip->publicAddr.empty());
    QCOMPARE(m_aoip->aoipVersion, std::string("3.2.1"));
    QCOMPARE(m_aoip->networkName, Aoip);
}

void TestAoIPController::statusKeysAreReadWithoutNetwork()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();
    m_dev->setParam("network", Aoip, AoIP::KeyJitterab, "on");
    m_dev->setParam("network", "", AoIP::KeyAoipVersion, "3.2.1");
    m_dev->setParam("network", "", AoIP::KeySipState, "registered");
    m_dev->setParam("network", "", AoIP::KeySipState2, "registering");

    // The keys are split by kind. The settings key goes in a first request carrying the network,
    // and the status keys go in a second request without one, in the order they were asked for.
    QVERIFY(m_aoip->readParams(
        {AoIP::KeyAoipVersion, AoIP::KeySipState, AoIP::KeySipState2, AoIP::KeyJitterab}));
    QCOMPARE(int(m_dev->requests().size()), 2);
    const auto& settings = m_dev->requests()[0];
    QCOMPARE(settings.verb, std::string("PARAM"));
    QCOMPARE(settings.target, std::string("network"));
    QCOMPARE(settings.network, Aoip);
    QCOMPARE(getsOf(0), Keys{AoIP::KeyJitterab});
    const auto& status = m_dev->requests()[1];
    QCOMPARE(status.target, std::string("network"));
    QVERIFY(!status.has("network"));
    QCOMPARE(getsOf(1), (Keys{AoIP::KeyAoipVersion, AoIP::KeySipState, AoIP::KeySipState2}));

    QVERIFY(m_aoip->jitterab);
    QCOMPARE(m_aoip->aoipVersion, std::string("3.2.1"));
    QVERIFY(m_aoip->account1.registered);
    QVERIFY(m_aoip->account1.cause.empty());
    QVERIFY(!m_aoip->account2.registered);
    // A status other than "registered" leaves the account unregistered and is kept as its cause.
    // "registered" clears the cause.
    QCOMPARE(m_aoip->account2.cause, std::string("registering"));
}

void TestAoIPController::statusReadIsSkippedWhenSettingsReadFails()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();
    // An empty reply to the settings request counts as a failure, just like a refusal below.
    // Either way the status request is never sent.
    m_dev->on("PARAM", "", AoIP::KeyJitterab).reply({});
    QVERIFY(!m_aoip->readParams({AoIP::KeySipState, AoIP::KeyJitterab}));
    QCOMPARE(int(m_dev->requests().size()), 1);

    m_dev->clearRequests();
    m_dev->on("PARAM", "", AoIP::KeyJitterab).fail("117-timeout");
    QVERIFY(!m_aoip->readParams({AoIP::KeySipState, AoIP::KeyJitterab}));
    QCOMPARE(int(m_dev->requests().size()), 1);
    // Asking for no keys returns false and sends nothing.
    QVERIFY(!m_aoip->readParams({}));
    QCOMPARE(int(m_dev->requests().size()), 1);
}

void TestAoIPController::statusKeysAloneNeedOneRequest()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();
    // Taken as received: no folding of the device's UTF-8.
    m_dev->setParam("network", "", AoIP::KeyPublicAddr, "h\xc3\xa9st");
    // With only status keys, one request without a network is enough.
    QVERIFY(m_aoip->readParams({AoIP::KeyPublicAddr}));
    QCOMPARE(int(m_dev->requests().size()), 1);
    QVERIFY(!m_dev->requests()[0].has("network"));
    QCOMPARE(m_aoip->publicAddr, std::string("h\xc3\xa9st"));
}

void TestAoIPController::readAllFillsSettingsAndAccounts()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();
    const auto set = [this](const std::string& key, const std::string& value) {
        m_dev->setParam("network", Aoip, key, value);
    };
    set(AoIP::KeyAudioMode, "RTP");
    set(AoIP::KeySipMode, "on");
    set(AoIP::KeySipProxy, "pr\xc3\xb6xy");
    set(AoIP::KeySipUdpPort, "5062");
    set(AoIP::KeyStreamPattern, "2-3");
    set(AoIP::KeySipRegistrar, "sip.example.org:5070");
    set(AoIP::KeySipUser, "J\xc3\xbcrgen");
    set(AoIP::KeySipPassword, protect("p\xc3\xa4ss"));
    set(AoIP::KeySipUser2, "bob");
    set(AoIP::KeySipPassword2, "sent-in-clear");
    m_dev->setParam("network", "", AoIP::KeySipState, "registered");
    m_dev->setParam("network", "", AoIP::KeyStunNatType, "nat-full-cone");

    QVERIFY(m_aoip->readAll());
    QCOMPARE(int(m_dev->requests().size()), 2);
    QCOMPARE(m_dev->requests()[0].network, Aoip);
    // A full read asks for 34 settings keys in one network-scoped request, from the audio mode to
    // the second registrar, and for four status keys in a second request.
    QCOMPARE(int(getsOf(0).size()), 34);
    QCOMPARE(getsOf(0).front(), AoIP::KeyAudioMode);
    QCOMPARE(getsOf(0).back(), AoIP::KeySipRegistrar2);
    QVERIFY(!m_dev->requests()[1].has("network"));
    QCOMPARE(getsOf(1), (Keys{AoIP::KeyStunNatType, AoIP::KeyPublicAddr, AoIP::KeySipState,
                              AoIP::KeySipState2}));

    QCOMPARE(m_aoip->audioMode, int(AoIP::AudioModeRtp));
    QVERIFY(m_aoip->sipMode);
    // Settings text arrives as UTF-8 and is cached in single-byte form: the two bytes 0xC3 0xB6
    // become 0xF6.
    QCOMPARE(m_aoip->sipProxy, std::string("pr\xf6xy"));
    QCOMPARE(m_aoip->sipUdpPort, 5062);
    // "2-3" parses to StreamBonding6633, so the enum names do not follow the wire digits.
    QCOMPARE(m_aoip->streamPattern, int(AoIP::StreamBonding6633));
    // Keys the device has no value for read as their empty-text defaults.
    QCOMPARE(m_aoip->rtpStartPort, 5004);
    QCOMPARE(m_aoip->sipKaInterval, 15);
    QCOMPARE(m_aoip->stunNatType, int(AoIP::NatFullCone));
    // The registrar value "host:port" is split into host and port.
    QCOMPARE(m_aoip->account1.registrarHost(), std::string("sip.example.org"));
    QCOMPARE(m_aoip->account1.registrarPort(), 5070);
    QCOMPARE(m_aoip->account1.user, std::string("J\xfcrgen"));
    // A password stored protected is cached as its clear text, converted from UTF-8 like other
    // settings text.
    QCOMPARE(m_aoip->account1.password, std::string("p\xe4ss"));
    QVERIFY(m_aoip->account1.registered);
    QCOMPARE(m_aoip->account2.user, std::string("bob"));
    // A password the device holds unprotected is cached exactly as received.
    QCOMPARE(m_aoip->account2.password, std::string("sent-in-clear"));
}

void TestAoIPController::fetchFoldsDeviceText()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();
    m_dev->setParam("network", Aoip, AoIP::KeyStunServer, "st\xc3\xbcn.example.org");
    QVERIFY(m_aoip->fetchStunServer());
    QCOMPARE(m_aoip->stunServer, std::string("st\xfcn.example.org"));
    QCOMPARE(m_dev->lastRequest().network, Aoip);
    // A fetch the device refuses returns false and keeps the cached value.
    m_dev->on("PARAM", "", AoIP::KeySipProxy).fail("117-timeout");
    m_aoip->sipProxy = "kept";
    QVERIFY(!m_aoip->fetchSipProxy());
    QCOMPARE(m_aoip->sipProxy, std::string("kept"));
}

void TestAoIPController::writesDefaults_data()
{
    QTest::addColumn<bool>("afterReset");
    QTest::addColumn<QString>("rtpStartPort");
    QTest::newRow("fresh") << false << "5004";
    QTest::newRow("after reset") << true << "5006";
}

// Writing every writable key of an untouched controller sends one request with all defaults, and
// even the empty passwords go out protected. The rows check that reset also gives defaults, with
// its own RTP start port of 5006.
void TestAoIPController::writesDefaults()
{
    QFETCH(bool, afterReset);
    QFETCH(QString, rtpStartPort);
    QVERIFY(m_aoip->open(Aoip, 0, false));
    if (afterReset) {
        m_aoip->setRtpStartPort(7000, false);
        m_aoip->reset();
    }
    m_dev->clearRequests();

    // The writable keys hold 33 settings and 2 passwords, so the request carries 37 values
    // together with target and network.
    QVERIFY(m_aoip->writeParams(kWritableKeys));
    QCOMPARE(int(m_dev->requests().size()), 1);
    const RpcParams& sent = m_dev->requests()[0].params;
    const Values expected = {
        {"target", "network"},
        {"network", "aoip"},
        {"sip_def_account", "1"},
        {"SIP_KA_INTERVAL", "15"},
        {"SIP_RE_REG_TO", "300"},
        {"SIP_UDP_PORT", "5060"},
        {"RTP_START_PORT", rtpStartPort.toStdString()},
        {"drtp_rtp_port", "9000"},
        {"drtp_rel_timeout", "30"},
        {"rtp_tos", "0"},
        {"SIP_KA_TARGET", "0"},
        {"MP_ECM_BF_SHIFT", "0"},
        {"audio_mode", "SIP"},
        {"stream_pattern", "1-1"},
        {"double_codec", "off"},
        {"double_stream", "off"},
        {"jitterab", "off"},
        {"sip_mode", "off"},
        {"sip_acc_calls", "off"},
        {"sip_chk_calls", "off"},
        {"sip_use_uport2", "off"},
        {"sip_sess_timers", "off"},
        {"drtp_acc_calls", "off"},
        {"drtp_send_only", "off"},
        {"stun_mode", "off"},
        {"stun_server", ""},
        {"sip_proxy", ""},
        {"sip_registrar", ""},
        {"sip_user", ""},
        {"sip_display_name", ""},
        {"sip_auth_user", ""},
        {"sip_registrar2", ""},
        {"sip_user2", ""},
        {"sip_display_name2", ""},
        {"sip_auth_user2", ""},
    };
    // The passwords are taken out before comparing because protected text cannot be predicted.
    // operator[] would insert an empty value if a password were missing, and the length check
    // below would then fail.
    Values withoutPasswords(sent.values.begin(), sent.values.end());
    const std::string password1 = withoutPasswords["sip_password"];
    const std::string password2 = withoutPasswords["sip_password2"];
    withoutPasswords.erase("sip_password");
    withoutPasswords.erase("sip_password2");
    QCOMPARE(withoutPasswords, expected);
    // Even an empty password goes out protected.
    QCOMPARE(int(password1.size()), 56);
    QCOMPARE(unprotect(password1), std::string());
    QCOMPARE(unprotect(password2), std::string());
}

void TestAoIPController::passwordsGoOutProtected()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();
    QVERIFY(m_aoip->account1.setPassword("p\xe4ss", false));
    QVERIFY(m_aoip->account2.setPassword("second secret!!!", false));
    QVERIFY(m_aoip->account2.setUser("J\xfcrgen", false));

    // KeySipPassword is listed twice but sent once: target, network and three keys make five
    // values.
    QVERIFY(m_aoip->writeParams(
        {AoIP::KeySipPassword, AoIP::KeySipPassword2, AoIP::KeySipUser2, AoIP::KeySipPassword}));
    QCOMPARE(int(m_dev->requests().size()), 1);
    const auto& request = m_dev->requests()[0];
    QCOMPARE(int(request.params.values.size()), 5);
    const std::string sent1 = request.value(AoIP::KeySipPassword);
    const std::string sent2 = request.value(AoIP::KeySipPassword2);
    QVERIFY(sent1.find("p\xe4ss") == std::string::npos);
    // The single-byte cached password is UTF-8 encoded before it is protected.
    QCOMPARE(unprotect(sent1), std::string("p\xc3\xa4ss"));
    // A 16-byte clear text gives a protected value of this length. The test pins the length only.
    QCOMPARE(int(sent2.size()), 76);
    QCOMPARE(unprotect(sent2), std::string("second secret!!!"));
    QCOMPARE(request.value(AoIP::KeySipUser2), std::string("J\xc3\xbcrgen"));
    // The device stores the protected text itself, not a decoded copy.
    QCOMPARE(m_dev->param("network", Aoip, AoIP::KeySipPassword), sent1);
    // The cache keeps the clear text.
    QCOMPARE(m_aoip->account1.password, std::string("p\xe4ss"));
}

void TestAoIPController::unprotectablePasswordIsNeverSent()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();
    m_aoip->account1.setPassword("secret", false);
    m_aoip->account1.setUser("alice", false);
    // From here on, protection fails because no random bytes can be had.
    CryptoPlatform::replaceRandomSourceForTests(failingRandomSource);

    // A write that includes a password that cannot be protected is refused whole, and nothing is
    // sent, not even the user.
    QVERIFY(!m_aoip->writeParams({AoIP::KeySipUser, AoIP::KeySipPassword}));
    QVERIFY(m_dev->requests().empty());
    // Other keys still go out.
    QVERIFY(m_aoip->writeParams({AoIP::KeySipUser}));
    QCOMPARE(int(m_dev->requests().size()), 1);
}

void TestAoIPController::linkedAccountSendsProtectedPassword()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();
    // A standalone account numbered 2 that is linked to the controller by pointer. Its number
    // selects the second password key and its controller provides the network.
    TComSipAccount account(2);
    account.controller = m_aoip.get();

    QVERIFY(account.setPassword("n\xe9w", true));
    QCOMPARE(int(m_dev->requests().size()), 1);
    QCOMPARE(unprotect(m_dev->lastRequest().value(AoIP::KeySipPassword2)),
             std::string("n\xc3\xa9w"));
    QCOMPARE(m_dev->lastRequest().network, Aoip);

    // Fetching reads the protected value back and caches the clear text.
    QVERIFY(account.fetchPassword());
    QCOMPARE(account.password, std::string("n\xe9w"));

    CryptoPlatform::replaceRandomSourceForTests(failingRandomSource);
    m_dev->clearRequests();
    // When protection fails, the setter returns false, sends nothing and keeps the old cached
    // password.
    QVERIFY(!account.setPassword("other", true));
    QVERIFY(m_dev->requests().empty());
    QCOMPARE(account.password, std::string("n\xe9w"));
}

void TestAoIPController::writeWithoutWritableKeysSendsNothing()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();
    QVERIFY(!m_aoip->writeParams({}));
    // Status keys and unknown keys are not writable. A list with only such keys returns false and
    // sends nothing, as an empty list does.
    QVERIFY(!m_aoip->writeParams({AoIP::KeySipState, AoIP::KeyPublicAddr, AoIP::KeyAoipVersion,
                                  AoIP::KeyStunNatType, AoIP::KeySipStateCause2, "no_such_key"}));
    QVERIFY(m_dev->requests().empty());
}

void TestAoIPController::writeFailsWhenOneKeyIsRefused()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->refuseKey("network", Aoip, AoIP::KeyRtpTos, "105-invalid value");
    m_aoip->setRtpTos(46, false);
    m_aoip->setSipMode(true, false);
    // One refused key fails the whole write. The other key alone still succeeds.
    QVERIFY(!m_aoip->writeParams({AoIP::KeyRtpTos, AoIP::KeySipMode}));
    QVERIFY(m_aoip->writeParams({AoIP::KeySipMode}));
}

void TestAoIPController::settersGuardAndSend()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->clearRequests();

    // Out-of-range values return true but send nothing and leave the cache as it was. So does a
    // value equal to the cached one.
    QVERIFY(m_aoip->setSipUdpPort(0, true));
    QVERIFY(m_aoip->setRtpTos(-1, true));
    QVERIFY(m_aoip->setSipKaInterval(-3, true));
    QVERIFY(m_aoip->setSipUdpPort(5060, true)); // the cached value
    QVERIFY(m_dev->requests().empty());
    QCOMPARE(m_aoip->sipUdpPort, 5060);
    QCOMPARE(m_aoip->rtpTos, 0);

    QVERIFY(m_aoip->setSipKaTarget(2, true));
    QCOMPARE(m_dev->lastRequest().value(AoIP::KeySipKaTarget), std::string("2"));
    QCOMPARE(m_dev->lastRequest().network, Aoip);
    // After 5 is cached, 0 differs from the cache and is sent, so the same-value guard compares
    // with the cache and not with the default.
    QVERIFY(m_aoip->setRtpTos(5, true));
    QVERIFY(m_aoip->setRtpTos(0, true));
    QCOMPARE(m_aoip->rtpTos, 0);
    QCOMPARE(m_dev->lastRequest().value(AoIP::KeyRtpTos), std::string("0"));
    // Out of range values are stored and written in their default word.
    QVERIFY(m_aoip->setAudioMode(7, true));
    QCOMPARE(m_dev->lastRequest().value(AoIP::KeyAudioMode), std::string("SIP"));
    QCOMPARE(m_aoip->audioMode, 7);
    QVERIFY(m_aoip->setSipProxy("pr\xf6xy", true));
    QCOMPARE(m_dev->lastRequest().value(AoIP::KeySipProxy), std::string("pr\xc3\xb6xy"));
    QVERIFY(m_aoip->setStunMode(true, true));
    QCOMPARE(m_dev->lastRequest().value(AoIP::KeyStunMode), std::string("on"));
}

void TestAoIPController::refusedSetterKeepsCache()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    m_dev->refuseKey("network", Aoip, AoIP::KeySipUdpPort, "105-invalid value");
    QSignalSpy paramSpy(m_aoip.get(), &TComNetworkController::controllerParamChanged);
    // A refused send returns false and keeps the old cached value. With send false the value is
    // only cached. Neither path emits controllerParamChanged.
    QVERIFY(!m_aoip->setSipUdpPort(5070, true));
    QCOMPARE(m_aoip->sipUdpPort, 5060);
    QVERIFY(m_aoip->setSipUdpPort(5070, false));
    QCOMPARE(m_aoip->sipUdpPort, 5070);
    QCOMPARE(paramSpy.count(), 0);
}

// The parsers need no open controller. They match words exactly and case-sensitively, and anything
// unknown gives the default.
void TestAoIPController::parsersMapDeviceWords()
{
    AoIP& c = *m_aoip;
    c.parseSipKaTarget("1");
    QCOMPARE(c.sipKaTarget, 1);
    // Only "1" gives target 1. "2" and "" both give 0.
    c.parseSipKaTarget("2");
    QCOMPARE(c.sipKaTarget, 0);
    c.parseSipKaTarget("1");
    c.parseSipKaTarget("");
    QCOMPARE(c.sipKaTarget, 0);

    c.setSipUdpPort(5070, false);
    // Text that is not a number keeps the previous port, while empty text resets it to the default
    // 5060.
    c.parseSipUdpPort("50a0");
    QCOMPARE(c.sipUdpPort, 5070);
    c.parseSipUdpPort("");
    QCOMPARE(c.sipUdpPort, 5060);

    c.parseAudioMode("MC");
    QCOMPARE(c.audioMode, int(AoIP::AudioModeMulticast));
    // "RTP" is the device word, so lower case falls back to the SIP default.
    c.parseAudioMode("rtp");
    QCOMPARE(c.audioMode, int(AoIP::AudioModeSip));
    c.parseStreamPattern("1-3");
    QCOMPARE(c.streamPattern, int(AoIP::StreamBonding3366));
    c.parseStreamPattern("9-9");
    QCOMPARE(c.streamPattern, int(AoIP::StreamDiversity));
    c.parseMpEcmBfShift("2");
    QCOMPARE(c.mpEcmBfShift, int(AoIP::ReplicationInterleaved));
    // "02" does not match "2", so the exact-match rule gives ReplicationNone.
    c.parseMpEcmBfShift("02");
    QCOMPARE(c.mpEcmBfShift, int(AoIP::ReplicationNone));
    c.parseStunNatType("nat-open");
    QCOMPARE(c.stunNatType, int(AoIP::NatOpen));
    c.parseStunNatType("nat-port-restricted");
    QCOMPARE(c.stunNatType, int(AoIP::NatPortRestricted));
    c.parseStunNatType("");
    QCOMPARE(c.stunNatType, int(AoIP::NatUnknown));
    c.parseDoubleCodec("on");
    QVERIFY(c.doubleCodec);
    // Only "on" turns a switch on, so "ON" reads as off.
    c.parseDoubleCodec("ON");
    QVERIFY(!c.doubleCodec);
    c.parseRtpStartPort("");
    QCOMPARE(c.rtpStartPort, 5004);
}

// Infos from the fake device reach handleInfo through messageReceived. The QTRY macros wait
// because delivery is asynchronous. "sip_registration" updates account 1 and "sip_registration2"
// updates account 2 with its cause, and every one of these infos is reported as taken.
void TestAoIPController::registrationInfosReachBothAccounts()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    std::vector<bool> taken;
    connect(m_com.get(), &zel::CCom::messageReceived, this, [this, &taken](RpcMessage message) {
        taken.push_back(m_aoip->handleInfo(message.params()));
    });

    m_dev->sendInfo("sip_registration", "", {{AoIP::KeySipState, "registered"}});
    QTRY_VERIFY(m_aoip->account1.registered);
    QVERIFY(m_aoip->account1.cause.empty());

    m_dev->sendInfo(
        "sip_registration2", "",
        {{AoIP::KeySipState2, "unregistered"}, {AoIP::KeySipStateCause2, "403-forbidden"}});
    QTRY_COMPARE(m_aoip->account2.cause, std::string("403-forbidden"));
    QVERIFY(!m_aoip->account2.registered);
    QVERIFY(m_aoip->account1.registered);

    // An info without its state key: not registered, cause as given (none).
    m_dev->sendInfo("sip_registration", "", {{AoIP::KeySipState2, "registered"}});
    QTRY_VERIFY(!m_aoip->account1.registered);
    QCOMPARE(taken, (std::vector<bool>{true, true, true}));
}

void TestAoIPController::otherNotificationsAreNotTaken()
{
    QVERIFY(m_aoip->open(Aoip, 0, false));
    RpcParams info(RpcParams::InfoVerb);
    // An info of another type is not taken even though it carries a SIP state, and neither is one
    // without a type. The account stays unregistered.
    info.setValue("info_type", "network_info");
    info.setValue("info_source", Aoip);
    info.setValue(AoIP::KeySipState, "registered");
    QVERIFY(!m_aoip->handleInfo(info));
    RpcParams untyped(RpcParams::InfoVerb);
    untyped.setValue(AoIP::KeySipState, "registered");
    QVERIFY(!m_aoip->handleInfo(untyped));
    QVERIFY(!m_aoip->account1.registered);

    // handleEvent does not take this event, and the jitter buffer setting stays off.
    RpcParams event(RpcParams::EventVerb);
    event.setValue("event_type", "aoip_config");
    event.setValue("network", Aoip);
    event.setValue("auto_jbuffer", "on");
    QVERIFY(!m_aoip->handleEvent(event));
    QVERIFY(!m_aoip->jitterab);
}

QTEST_GUILESS_MAIN(TestAoIPController)
#include "tst_aoipcontroller.moc"
