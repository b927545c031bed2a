// The AES67 module controller against the fake device over loopback sockets.
#include "CCom.h"
#include "Conversions.h"
#include "DeviceRig.h"
#include "LogCapture.h"
#include "TComRavennaController.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Rav = TComRavennaController;

// Every request the controller sends carries this as its target, so expected payloads contain
// "target:audio".
const std::string kAudio = "audio";
const std::string kNoNetwork;

// As bytes, so that a failed comparison prints both texts.
QByteArray payloadBytes(const FakeDevice::Request& request)
{
    return QByteArray::fromStdString(payloadOf(request));
}

// Sets only the three fields that make up a stream's identity; status and statusDetail keep
// StreamIn's defaults, so tests that need a known status set it through setSlot.
Rav::StreamIn stream(int id, int channel, const std::string& name)
{
    Rav::StreamIn s;
    s.id = id;
    s.channel = channel;
    s.name = name;
    return s;
}

} // namespace

// DeviceRig supplies the fake device (m_dev) and the communication object (m_com) that each
// controller here is built on. init and cleanup give every test function, and every data row, a
// fresh device and an empty request log.
class tst_RavennaController : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void streamText_data();
    void streamText();
    void statusText_data();
    void statusText();
    void startWithoutKeysSendsNothing();
    void startReadsWithSignalsBlocked();
    void restartResetsFirst();
    void startFailureRestoresBlocking();
    void startKeepsCallersBlocking();
    void readAllAndEmptyTextRules();
    void refusedReadKeysKeepCache();
    void setterGuards_data();
    void setterGuards();
    void refusedSetterKeepsCache();
    void setStreamIn();
    void writeParamsSendsOneRequest();
    void writeParamsRefusals();
    void resetKeepsLastSlotsAndIdentity();
    void fetchLists();
    void channelField_data();
    void channelField();
    void processWideInstance();

private:
    // Puts a stream into a slot without sending anything, then forces the status pair, so a test
    // starts from a known slot.
    void setSlot(Rav& rav, unsigned slot, const Rav::StreamIn& s, int status, int detail);
};

void tst_RavennaController::init()
{
    // Runs before each test function and each data row, so request counts and refusals never carry
    // over between them.
    START_FAKE_DEVICE();
}

void tst_RavennaController::cleanup()
{
    // Tears the device down after each row, so the next init starts from an empty parameter table.
    stopDevice();
}

void tst_RavennaController::setSlot(Rav& rav, unsigned slot, const Rav::StreamIn& s, int status,
                                    int detail)
{
    // The false flag keeps this local, so no request is logged. A failed QVERIFY returns only from
    // this helper: the failure is recorded but the calling test goes on.
    QVERIFY(rav.setStreamIn(slot, s, false));
    // Written after the call because storing a changed stream marks its status unknown (-1), as
    // setStreamIn shows.
    rav.streamsIn[slot].status = status;
    rav.streamsIn[slot].statusDetail = detail;
}

// One table for the text form: parsed on its own, and read into slot 3
// from the device, where a malformed text fails the read and leaves the
// slot as it was.
void tst_RavennaController::streamText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("name"); // Latin-1

    QTest::newRow("id, channel and name")
        << QByteArray("12/3/Studio A") << true << 12 << 3 << QByteArray("Studio A");
    // A trailing slash with nothing after it still parses, with an empty name.
    QTest::newRow("nothing after second slash")
        << QByteArray("12/3/") << true << 12 << 3 << QByteArray();
    // The name part is optional: two fields are enough.
    QTest::newRow("no second slash") << QByteArray("12/3") << true << 12 << 3 << QByteArray();
    QTest::newRow("name folded to latin-1")
        << QByteArray("7/1/Caf\xC3\xA9") << true << 7 << 1 << QByteArray("Caf\xE9");
    // Only the first two slashes split fields; later slashes belong to the name.
    QTest::newRow("slash inside the name")
        << QByteArray("5/2/A/B") << true << 5 << 2 << QByteArray("A/B");
    // Non-numeric id or channel text reads as 0 and the parse still succeeds. Only an empty or
    // missing field fails it.
    QTest::newRow("numbers that do not read are 0")
        << QByteArray("ab/c1/x") << true << 0 << 0 << QByteArray("x");
    // Failing rows expect the slot unchanged, so their id, channel and name columns are never
    // compared.
    QTest::newRow("empty id") << QByteArray("/3/x") << false << 0 << 0 << QByteArray();
    QTest::newRow("slash last") << QByteArray("12/") << false << 0 << 0 << QByteArray();
    QTest::newRow("empty channel") << QByteArray("12//x") << false << 0 << 0 << QByteArray();
    QTest::newRow("empty text") << QByteArray("") << false << 0 << 0 << QByteArray();
    QTest::newRow("no slash") << QByteArray("12") << false << 0 << 0 << QByteArray();
    QTest::newRow("lone slash") << QByteArray("/") << false << 0 << 0 << QByteArray();
}

void tst_RavennaController::streamText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(QByteArray, name);

    // The starting slot has a non-default status so the test can prove that neither a parse nor a
    // read of the stream text touches the status pair.
    const Rav::StreamIn before = [] {
        Rav::StreamIn s = stream(99, 9, "old");
        s.status = Rav::StreamReceiving;
        s.statusDetail = Rav::StreamIdle;
        return s;
    }();
    // On failure the expected stream is the untouched starting value.
    const Rav::StreamIn expected = ok ? stream(id, channel, name.toStdString()) : before;

    Rav::StreamIn parsed = before;
    // The standalone parse, on a copy of the starting slot.
    QCOMPARE(parsed.parse(text.toStdString()), ok);
    QVERIFY(parsed.sameStream(expected));
    QCOMPARE(parsed.status, int(Rav::StreamReceiving));
    QCOMPARE(parsed.statusDetail, int(Rav::StreamIdle));
    if (ok) {
        // What we write reads back as the same stream.
        Rav::StreamIn again;
        // toString yields the name in Latin-1, while parse takes UTF-8 as the device sends it. The
        // text is therefore converted before re-parsing, to check that the round trip keeps the
        // stream.
        QVERIFY(again.parse(latin1ToUtf8(parsed.toString())));
        QVERIFY(again.sameStream(parsed));
    }

    // The same text is then served by the fake device for slot 3, to check that a read follows the
    // same rules as parse.
    m_dev->setParam(kAudio, kNoNetwork, "rav_stream_in3", text.toStdString());
    Rav rav(m_com.get());
    setSlot(rav, 3, before, before.status, before.statusDetail);
    // A malformed text makes readParams return false, even though the device answered.
    QCOMPARE(rav.readParams({"rav_stream_in3"}), ok);
    const Rav::StreamIn& slot = rav.streamsIn[3];
    QVERIFY(slot.sameStream(expected));
    QCOMPARE(slot.id, expected.id);
    QCOMPARE(slot.channel, expected.channel);
    QCOMPARE(QByteArray::fromStdString(slot.name), QByteArray::fromStdString(expected.name));
    QCOMPARE(slot.status, int(Rav::StreamReceiving)); // a read of the stream leaves the status
    // A read is a single PARAM request that names the target first, then one GET per key.
    QCOMPARE(payloadBytes(m_dev->lastRequest()),
             QByteArray("PARAM;target:audio;GET:rav_stream_in3;"));
}

void tst_RavennaController::statusText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("detail"); // the slot holds 7 before the read

    QTest::newRow("status and detail")
        << QByteArray("receiving,receiving no sync") << int(Rav::StreamReceiving)
        << int(Rav::StreamReceivingNoSync);
    // With no comma the detail is cleared to 0 rather than kept.
    QTest::newRow("status alone clears detail") << QByteArray("idle") << int(Rav::StreamIdle) << 0;
    // A comma followed by nothing leaves the slot's previous detail, 7, in place.
    QTest::newRow("empty detail keeps detail") << QByteArray("idle,") << int(Rav::StreamIdle) << 7;
    // An unknown status word gives -1; with no comma the detail is still cleared to 0.
    QTest::newRow("words are case-sensitive") << QByteArray("Idle") << -1 << 0;
    QTest::newRow("word with blanks")
        << QByteArray("receiving warning") << int(Rav::StreamReceivingWarning) << 0;
    // An empty status word gives -1, but the detail after the comma is still parsed.
    QTest::newRow("empty status") << QByteArray(",addr collision") << -1
                                  << int(Rav::StreamAddrCollision);
    // Everything after the first comma is the detail, so "idle,idle" matches no detail word and
    // gives -1.
    QTest::newRow("detail is all the rest") << QByteArray("waiting,idle,idle") << 2 << -1;
    QTest::newRow("empty text") << QByteArray("") << -1 << 0;
}

void tst_RavennaController::statusText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(int, detail);

    m_dev->setParam(kAudio, kNoNetwork, "rav_status_in0", text.toStdString());
    Rav rav(m_com.get());
    // Status 3 and detail 7 are preset so each row shows which of the two fields a read replaces,
    // clears or keeps.
    setSlot(rav, 0, stream(4, 1, "A"), 3, 7);
    // The read succeeds in every row, even when a word is unknown; only the cached values differ.
    QVERIFY(rav.readParams({"rav_status_in0"}));
    QCOMPARE(rav.streamsIn[0].status, status);
    QCOMPARE(rav.streamsIn[0].statusDetail, detail);
    // Reading the status never changes the stream identity in the slot.
    QVERIFY(rav.streamsIn[0].sameStream(stream(4, 1, "A")));

    // A slot number beyond the eight is ignored.
    QVERIFY(!rav.parseStatusIn(8, "idle"));
    QVERIFY(!rav.parseStreamIn(8, "1/2/x"));
}

void tst_RavennaController::startWithoutKeysSendsNothing()
{
    Rav rav(m_com.get());
    QSignalSpy states(&rav, &TComController::controllerStateChanged);
    // An empty key list still succeeds and opens the controller, without sending a request.
    QVERIFY(rav.start({}));
    QCOMPARE(rav.state(), 0);
    // The single emission is the move to state 0.
    QCOMPARE(states.size(), 1);
    QVERIFY(m_dev->requests().empty());
}

void tst_RavennaController::startReadsWithSignalsBlocked()
{
    m_dev->setParam(kAudio, kNoNetwork, "rav_firmware_rev", "4.2");
    Rav rav(m_com.get());
    std::vector<bool> blockedWhileRead;
    // Records whether the controller's signals are blocked at the moment each request reaches the
    // device.
    connect(m_dev.get(), &FakeDevice::requestReceived, this,
            [&] { blockedWhileRead.push_back(rav.signalsBlocked()); });
    std::vector<int> seen;
    connect(&rav, &TComController::controllerStateChanged, this,
            [&](TComController* sender) { seen.push_back(sender->state()); });

    QVERIFY(rav.start({"rav_firmware_rev"}));
    // Exactly one request was sent, and it was sent while signals were blocked.
    QCOMPARE(blockedWhileRead, (std::vector<bool>{true}));
    QVERIFY(!rav.signalsBlocked());
    // Values stored by the read emit nothing. The only emission is the final state 0, sent after
    // blocking is lifted.
    QCOMPARE(seen, (std::vector<int>{0}));
    QCOMPARE(rav.firmwareRev, std::string("4.2"));
    QCOMPARE(payloadBytes(m_dev->lastRequest()),
             QByteArray("PARAM;target:audio;GET:rav_firmware_rev;"));
}

void tst_RavennaController::restartResetsFirst()
{
    m_dev->setParam(kAudio, kNoNetwork, "rav_firmware_rev", "4.3");
    Rav rav(m_com.get());
    // The first start, with no keys, opens the controller so that the second start counts as a
    // restart.
    QVERIFY(rav.start({}));
    // The cache is edited locally (false: not sent) so the reset done by the restart is visible.
    rav.setSampleRate(96000, false);
    rav.setIpAddr(0, "10.0.0.9", false);
    setSlot(rav, 2, stream(3, 1, "X"), 4, 0);

    std::vector<int> seen;
    connect(&rav, &TComController::controllerStateChanged, this,
            [&](TComController* sender) { seen.push_back(sender->state()); });
    QVERIFY(rav.start({"rav_firmware_rev"}));
    // A restart first drops to -1, which is the reset, and then reports 0 after the read.
    QCOMPARE(seen, (std::vector<int>{-1, 0}));
    // The edited sample rate is back at its default of 48000; the edited address and slot 2 are
    // cleared as well.
    QCOMPARE(rav.sampleRate, 48000);
    QCOMPARE(rav.interfaces[0].ipAddr, std::string());
    QVERIFY(rav.streamsIn[2].sameStream(Rav::StreamIn()));
    QCOMPARE(rav.streamsIn[2].status, -1);
    QCOMPARE(rav.firmwareRev, std::string("4.3"));
}

void tst_RavennaController::startFailureRestoresBlocking()
{
    // The device answers this key with an error text, so the read during start gets nothing
    // usable.
    m_dev->refuseKey(kAudio, kNoNetwork, "rav_firmware_rev", "102-unknown parameter");
    Rav rav(m_com.get());
    QSignalSpy states(&rav, &TComController::controllerStateChanged);
    // A failed start leaves the controller closed (-1), lifts the signal block it set, and emits
    // nothing.
    QVERIFY(!rav.start({"rav_firmware_rev"}));
    QCOMPARE(rav.state(), -1);
    QVERIFY(!rav.signalsBlocked());
    QCOMPARE(states.size(), 0);

    // A device that does not answer fails the start the same way.
    m_dev->clearRefusals();
    // The refusal is cleared first, so only this error reply causes the second failure; the same
    // controller is reused after its failed start.
    m_dev->on("PARAM").errorReply(27);
    QVERIFY(!rav.start({"rav_firmware_rev"}));
    QCOMPARE(rav.state(), -1);
    QVERIFY(!rav.signalsBlocked());
    QCOMPARE(states.size(), 0);
}

void tst_RavennaController::startKeepsCallersBlocking()
{
    Rav rav(m_com.get());
    QSignalSpy states(&rav, &TComController::controllerStateChanged);
    // The caller blocks signals itself before starting.
    rav.blockSignals(true);
    // The key is not set on the fake device, so it reads as empty and the start still succeeds.
    QVERIFY(rav.start({"rav_firmware_rev"}));
    // start restores the blocking it found rather than unblocking, so the caller's block survives.
    QVERIFY(rav.signalsBlocked());
    QCOMPARE(rav.state(), 0);
    // Because the block stayed on, even the state change to 0 was not emitted.
    QCOMPARE(states.size(), 0);
}

void tst_RavennaController::readAllAndEmptyTextRules()
{
    const FakeDevice::Values table = {
        {"rav_manufacturer", "M\xC3\xBCller"},
        {"rav_if_count", "0"},
        {"rav_dhcp", "zeroconf"},
        {"rav_ip_addr", "169.254.1.2"},
        {"rav_ptime_ou", ""},
        {"rav_delay_in", ""},
        {"rav_delay_max_in", "4800"},
        {"rav_mode_ou", "on"},
        {"rav_link_state", "on"},
        {"rav_ptp_state", "slave"},
        {"rav_stream_in0", "1/1/Stage"},
        {"rav_stream_in1", "3/2/Desk"},
        {"rav_status_in1", "receiving"},
        {"rav_mc_port_ou", ""},
        {"rav_name_ou", "Out \xC3\xA9"},
    };
    for (const auto& pair : table)
        m_dev->setParam(kAudio, kNoNetwork, pair.first, pair.second);

    Rav rav(m_com.get());
    rav.sampleRate = 44100; // not in the table: "101-parameter not set" reads as empty
    // These fields start away from their defaults, so the test shows which empty answers reset a
    // field and which leave it alone.
    rav.ptimeOu = 4.0f;
    rav.delayIn = 300;
    rav.outputs[0].mcPortOu = 6000;
    rav.ifCount = 2;
    // readAll batches every key into a single request, in a fixed order, whatever the cached
    // ifCount is.
    QVERIFY(rav.readAll());
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    QCOMPARE(payloadBytes(m_dev->lastRequest()),
             QByteArray("PARAM;target:audio;GET:rav_manufacturer;GET:rav_hardware_name;"
                        "GET:rav_if_count;GET:rav_device_name;GET:rav_sample_rate;"
                        "GET:rav_resolution;GET:rav_ptp_domain;GET:rav_dhcp;GET:rav_ip_addr;"
                        "GET:rav_subnet;GET:rav_gateway;GET:rav_hw_addr;GET:rav_stream_in0;"
                        "GET:rav_status_in0;GET:rav_stream_in1;GET:rav_status_in1;"
                        "GET:rav_delay_min_in;GET:rav_delay_max_in;GET:rav_delay_in;"
                        "GET:rav_name_ou;GET:rav_mode_ou;GET:rav_autoconf_ou;"
                        "GET:rav_mc_addr_ou;GET:rav_mc_port_ou;GET:rav_ch_count_ou;"
                        "GET:rav_ptime_ou;GET:rav_sync_state;GET:rav_link_state;"
                        "GET:rav_ptp_state;GET:rav_hardware_rev;GET:rav_firmware_rev;"));

    // The device's UTF-8 text is stored as Latin-1 bytes, here and for nameOu.
    QCOMPARE(rav.manufacturer, std::string("M\xFCller"));
    QCOMPARE(rav.nameOu, std::string("Out \xE9"));
    // A device count of 0 is stored as 1.
    QCOMPARE(rav.ifCount, 1);
    QCOMPARE(rav.interfaces[0].dhcp, int(Rav::DhcpZeroconf));
    QCOMPARE(rav.interfaces[0].ipAddr, std::string("169.254.1.2"));
    QCOMPARE(rav.interfaces[0].linkState, true);
    QCOMPARE(rav.interfaces[0].ptpState, int(Rav::PtpSlave));
    // The preset 44100 is replaced by the default because the key came back empty. The same
    // happens to ptimeOu (4.0 to 1.0) and to the multicast port (6000 to 5004).
    QCOMPARE(rav.sampleRate, 48000);
    QCOMPARE(rav.resolution, 24);
    QCOMPARE(rav.ptimeOu, 1.0f);
    QCOMPARE(rav.delayIn, 300); // an empty delay changes nothing
    QCOMPARE(rav.delayMaxIn, 4800);
    QCOMPARE(rav.outputs[0].mcPortOu, 5004);
    QCOMPARE(rav.modeOu, true);
    QVERIFY(rav.streamsIn[1].sameStream(stream(3, 2, "Desk")));
    QCOMPARE(rav.streamsIn[1].status, int(Rav::StreamReceiving));

    // The second interface's keys carry the suffix "1".
    m_dev->setParam(kAudio, kNoNetwork, "rav_mc_port_ou1", "");
    m_dev->setParam(kAudio, kNoNetwork, "rav_vlan_id1", "12");
    m_dev->setParam(kAudio, kNoNetwork, "rav_lock_state", "locking");
    // Preset away from the default so that the empty answer visibly resets the second output.
    rav.outputs[1].mcPortOu = 7000;
    QVERIFY(rav.readParams({"rav_mc_port_ou1", "rav_vlan_id1", "rav_lock_state"}));
    QCOMPARE(rav.outputs[1].mcPortOu, 5004);
    QCOMPARE(rav.interfaces[1].vlanId, 12);
    // A suffixed key touches only the second interface; the first keeps its default VLAN id of 1.
    QCOMPARE(rav.interfaces[0].vlanId, 1);
    QCOMPARE(rav.lockState, int(Rav::LockLocking));
}

void tst_RavennaController::refusedReadKeysKeepCache()
{
    m_dev->setParam(kAudio, kNoNetwork, "rav_resolution", "16");
    // One key refused, the other answered: the read as a whole still succeeds.
    m_dev->refuseKey(kAudio, kNoNetwork, "rav_sample_rate", "103-parameter set error");
    Rav rav(m_com.get());
    rav.sampleRate = 96000;
    QVERIFY(rav.readParams({"rav_sample_rate", "rav_resolution"}));
    // The refused key leaves the cached value as it was.
    QCOMPARE(rav.sampleRate, 96000);
    QCOMPARE(rav.resolution, 16);

    // Nothing came back at all: the read fails.
    QVERIFY(!rav.readParams({"rav_sample_rate"}));
    QCOMPARE(rav.sampleRate, 96000);

    // The log is cleared so the next check covers only the empty-list call.
    m_dev->clearRequests();
    // An empty key list fails without sending a request.
    QVERIFY(!rav.readParams({}));
    QVERIFY(m_dev->requests().empty());
}

void tst_RavennaController::setterGuards_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("iface");
    QTest::addColumn<int>("dhcp"); // the interface's dhcp before the call
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("payload"); // empty: nothing sent

    const int off = Rav::DhcpOff;
    const int on = Rav::DhcpOn;
    // Address, subnet and gateway are only sent when the interface's dhcp is off; otherwise they
    // are stored only.
    QTest::newRow("address with dhcp on: stored only")
        << "ipAddr" << 0 << on << QByteArray("10.0.0.9") << QByteArray();
    QTest::newRow("address with dhcp off")
        << "ipAddr" << 0 << off << QByteArray("10.0.0.9")
        << QByteArray("PARAM;rav_ip_addr:10.0.0.9;target:audio;");
    // An empty IP address is never sent, unlike an empty gateway.
    QTest::newRow("empty address: stored only")
        << "ipAddr" << 0 << off << QByteArray() << QByteArray();
    // The interface index is taken modulo two by its lowest bit: 3 selects the second interface,
    // whose keys carry the suffix "1".
    QTest::newRow("odd interface is the second")
        << "subnet" << 3 << off << QByteArray("255.255.0.0")
        << QByteArray("PARAM;rav_subnet1:255.255.0.0;target:audio;");
    // -2 has its lowest bit clear, so it selects the first interface, whose keys have no suffix.
    QTest::newRow("negative even interface is the first")
        << "vlanId" << -2 << off << QByteArray("12")
        << QByteArray("PARAM;rav_vlan_id:12;target:audio;");
    // An empty gateway is sent as an empty value when dhcp is off.
    QTest::newRow("empty gateway with dhcp off: sent")
        << "gateway" << 1 << off << QByteArray() << QByteArray("PARAM;rav_gateway1:;target:audio;");
    QTest::newRow("gateway with dhcp on: stored only")
        << "gateway" << 0 << on << QByteArray("10.0.0.1") << QByteArray();
    // A port of 0 is stored but not sent.
    QTest::newRow("multicast port 0: stored only")
        << "mcPortOu" << 1 << off << QByteArray("0") << QByteArray();
    QTest::newRow("multicast port") << "mcPortOu" << 1 << off << QByteArray("5006")
                                    << QByteArray("PARAM;rav_mc_port_ou1:5006;target:audio;");
    QTest::newRow("empty multicast address: stored only")
        << "mcAddrOu" << 0 << off << QByteArray() << QByteArray();
    QTest::newRow("empty device name: stored only")
        << "deviceName" << 0 << off << QByteArray() << QByteArray();
    // Names are kept as Latin-1 in the cache and converted to UTF-8 on the wire.
    QTest::newRow("device name goes out as utf-8")
        << "deviceName" << 0 << off << QByteArray("Caf\xE9")
        << QByteArray("PARAM;rav_device_name:Caf\xC3\xA9;target:audio;");
    // The net mode number goes out as a word: 2 as "switch" and 1 as "redund".
    QTest::newRow("net mode 2 goes out as switch")
        << "netMode" << 0 << off << QByteArray("2")
        << QByteArray("PARAM;rav_net_mode:switch;target:audio;");
    QTest::newRow("net mode redundant") << "netMode" << 0 << off << QByteArray("1")
                                        << QByteArray("PARAM;rav_net_mode:redund;target:audio;");
    QTest::newRow("dhcp off") << "dhcp" << 1 << on << QByteArray("0")
                              << QByteArray("PARAM;rav_dhcp1:off;target:audio;");
    // Turning dhcp on when it is already zeroconf changes nothing: no request is sent and zeroconf
    // is kept.
    QTest::newRow("dhcp on while zeroconf: nothing to do")
        << "dhcp" << 0 << int(Rav::DhcpZeroconf) << QByteArray("1") << QByteArray();
    QTest::newRow("output stream on") << "modeOu" << 0 << off << QByteArray("1")
                                      << QByteArray("PARAM;rav_mode_ou:on;target:audio;");
    // A negative delay is sent as it is.
    QTest::newRow("receiver delay") << "delayIn" << 0 << off << QByteArray("-1")
                                    << QByteArray("PARAM;rav_delay_in:-1;target:audio;");
}

void tst_RavennaController::setterGuards()
{
    QFETCH(QString, setter);
    QFETCH(int, iface);
    QFETCH(int, dhcp);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, payload);

    Rav rav(m_com.get());
    // Every field starts away from the row's value, so each setter has work.
    for (Rav::NetInterface& net : rav.interfaces) {
        // Each interface gets the row's dhcp, because whether an address setter sends depends on
        // it.
        net.dhcp = dhcp;
        net.ipAddr = net.subnet = net.gateway = "x";
    }
    for (Rav::StreamOut& out : rav.outputs)
        out.mcAddrOu = "x";
    rav.deviceName = "x";
    rav.netMode = 3;

    const std::string text = value.toStdString();
    // The numeric setters take the same text read as a number.
    const int number = toInt(text);
    bool ok = false;
    if (setter == "ipAddr")
        ok = rav.setIpAddr(iface, text, true);
    else if (setter == "subnet")
        ok = rav.setSubnet(iface, text, true);
    else if (setter == "gateway")
        ok = rav.setGateway(iface, text, true);
    else if (setter == "vlanId")
        ok = rav.setVlanId(iface, number, true);
    else if (setter == "mcPortOu")
        ok = rav.setMcPortOu(iface, number, true);
    else if (setter == "mcAddrOu")
        ok = rav.setMcAddrOu(iface, text, true);
    else if (setter == "deviceName")
        ok = rav.setDeviceName(text, true);
    else if (setter == "netMode")
        ok = rav.setNetMode(number, true);
    else if (setter == "dhcp")
        ok = rav.setDhcp(iface, number != 0, true);
    else if (setter == "modeOu")
        ok = rav.setModeOu(number != 0, true);
    else if (setter == "delayIn")
        ok = rav.setDelayIn(number, true);
    else
        QFAIL("unknown setter");
    // Every setter returns true in every row, including rows where the value is only stored.
    QVERIFY(ok);

    // An empty payload column means the setter must not have sent anything.
    if (payload.isEmpty()) {
        QVERIFY(m_dev->requests().empty());
    } else {
        QCOMPARE(m_dev->requests().size(), std::size_t(1));
        QCOMPARE(payloadBytes(m_dev->lastRequest()), payload);
    }

    // Stored in every case, on the interface the argument selects.
    const std::size_t i = static_cast<unsigned>(iface) & 1u;
    if (setter == "ipAddr")
        QCOMPARE(rav.interfaces[i].ipAddr, text);
    else if (setter == "subnet")
        QCOMPARE(rav.interfaces[i].subnet, text);
    else if (setter == "gateway")
        QCOMPARE(rav.interfaces[i].gateway, text);
    else if (setter == "vlanId")
        QCOMPARE(rav.interfaces[i].vlanId, number);
    else if (setter == "mcPortOu")
        QCOMPARE(rav.outputs[i].mcPortOu, number);
    else if (setter == "deviceName")
        QCOMPARE(rav.deviceName, text);
    else if (setter == "netMode")
        QCOMPARE(rav.netMode, number);
    else if (setter == "dhcp" && dhcp != Rav::DhcpZeroconf)
        QCOMPARE(rav.interfaces[i].dhcp, number);
    else if (setter == "dhcp")
        QCOMPARE(rav.interfaces[i].dhcp, int(Rav::DhcpZeroconf));
}

void tst_RavennaController::refusedSetterKeepsCache()
{
    m_dev->refuseKey(kAudio, kNoNetwork, "rav_sample_rate", "105-invalid value");
    m_dev->refuseKey(kAudio, kNoNetwork, "rav_stream_in1", "105-invalid value");
    Rav rav(m_com.get());
    // A refused send returns false and leaves the cache at the default of 48000, so nothing is
    // stored on failure.
    QVERIFY(!rav.setSampleRate(44100, true));
    QCOMPARE(rav.sampleRate, 48000);
    setSlot(rav, 1, stream(2, 0, "B"), 4, 0);
    // A refused stream leaves both the old stream and its status in the slot.
    QVERIFY(!rav.setStreamIn(1, stream(9, 1, "C"), true));
    QVERIFY(rav.streamsIn[1].sameStream(stream(2, 0, "B")));
    QCOMPARE(rav.streamsIn[1].status, 4);

    // A device that fails the call altogether is a failure too.
    m_dev->on("PARAM").fail("115-resource busy");
    QVERIFY(!rav.setPtpDomain(3, true));
    // ptpDomain stays at its default of 0.
    QCOMPARE(rav.ptpDomain, 0);
}

void tst_RavennaController::setStreamIn()
{
    Rav rav(m_com.get());
    // There are slots 0 to 7; slot 8 is rejected whether or not sending is asked for, and nothing
    // is sent.
    QVERIFY(!rav.setStreamIn(8, stream(1, 1, "x"), true));
    QVERIFY(!rav.setStreamIn(8, stream(1, 1, "x"), false));
    QVERIFY(m_dev->requests().empty());

    // The same stream with another status: nothing to do, status kept.
    setSlot(rav, 5, stream(12, 3, "Studio A"), 4, 6);
    Rav::StreamIn same = stream(12, 3, "Studio A");
    same.status = 1;
    // Only id, channel and name decide whether the stream is the same; the argument's status is
    // ignored.
    QVERIFY(rav.setStreamIn(5, same, true));
    QVERIFY(m_dev->requests().empty());
    QCOMPARE(rav.streamsIn[5].status, 4);
    QCOMPARE(rav.streamsIn[5].statusDetail, 6);

    // A new stream goes out in its text form as UTF-8; its status is unknown.
    QVERIFY(rav.setStreamIn(5, stream(13, 1, "Caf\xE9"), true));
    QCOMPARE(payloadBytes(m_dev->lastRequest()),
             QByteArray("PARAM;rav_stream_in5:13/1/Caf\xC3\xA9;target:audio;"));
    // A newly set stream has an unknown status and detail (-1) until a status read.
    QCOMPARE(rav.streamsIn[5].status, -1);
    QCOMPARE(rav.streamsIn[5].statusDetail, -1);
    QCOMPARE(rav.streamsIn[5].name, std::string("Caf\xE9"));
}

void tst_RavennaController::writeParamsSendsOneRequest()
{
    m_dev->setParam(kAudio, kNoNetwork, "rav_dhcp", "zeroconf");
    Rav rav(m_com.get());
    QVERIFY(rav.readParams({"rav_dhcp"}));
    // Zeroconf already counts as on, so this call changes nothing and the interface stays
    // zeroconf.
    QVERIFY(rav.setDhcp(0, true, true)); // zeroconf already counts as on
    // The log is cleared so the counts below cover only the staged edits and the write.
    m_dev->clearRequests();

    // Each edit is staged locally (false) and is only sent by writeParams.
    QVERIFY(rav.setStreamIn(2, stream(12, 3, "Caf\xE9"), false));
    QVERIFY(rav.setDeviceName("B\xFChne", false));
    QVERIFY(rav.setMcPortOu(1, 5008, false));
    QVERIFY(rav.setNetMode(Rav::NetModeRedundant, false));
    QVERIFY(rav.setAutoconfOu(1, true, false));
    QVERIFY(rav.setVlanId(1, 7, false));
    QVERIFY(m_dev->requests().empty());

    // The list holds a duplicate key, read-only keys, a status key and an unknown key. Only
    // writable keys are sent, each once.
    QVERIFY(rav.writeParams({"rav_dhcp", "rav_stream_in2", "rav_device_name", "rav_mc_port_ou1",
                             "rav_net_mode", "rav_dhcp", "rav_autoconf_ou1", "rav_vlan_id1",
                             "rav_manufacturer", "rav_status_in2", "no_such_key"}));
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    // The sent keys come out in alphabetical order whatever the order asked, and target sorts
    // among them. The cached zeroconf is written as "on".
    QCOMPARE(payloadBytes(m_dev->lastRequest()),
             QByteArray("PARAM;rav_autoconf_ou1:on;rav_device_name:B\xC3\xBChne;rav_dhcp:on;"
                        "rav_mc_port_ou1:5008;rav_net_mode:redund;"
                        "rav_stream_in2:12/3/Caf\xC3\xA9;rav_vlan_id1:7;target:audio;"));
    // The device stores the stream text in UTF-8.
    QCOMPARE(m_dev->param(kAudio, kNoNetwork, "rav_stream_in2"), std::string("12/3/Caf\xC3\xA9"));
}

void tst_RavennaController::writeParamsRefusals()
{
    Rav rav(m_com.get());
    // An empty list fails.
    QVERIFY(!rav.writeParams({}));
    // A list with no writable key fails without sending a request; the slotless "rav_stream_in" is
    // the list key, not a slot.
    QVERIFY(
        !rav.writeParams({"rav_manufacturer", "rav_hw_addr", "rav_status_in0", "rav_stream_in"}));
    QVERIFY(m_dev->requests().empty());

    // One refused key fails the whole apply; the edited cache stays.
    m_dev->refuseKey(kAudio, kNoNetwork, "rav_sample_rate", "105-invalid value");
    QVERIFY(rav.setSampleRate(96000, false));
    QVERIFY(rav.setPtpDomain(5, false));
    // The write returns false, but the edits stay in the cache.
    QVERIFY(!rav.writeParams({"rav_sample_rate", "rav_ptp_domain"}));
    QCOMPARE(rav.sampleRate, 96000);
    QCOMPARE(rav.ptpDomain, 5);
    // The device still applied the other key from the same request; only the refused key is
    // missing there.
    QCOMPARE(m_dev->param(kAudio, kNoNetwork, "rav_ptp_domain"), std::string("5"));
    QVERIFY(!m_dev->hasParam(kAudio, kNoNetwork, "rav_sample_rate"));
}

void tst_RavennaController::resetKeepsLastSlotsAndIdentity()
{
    const FakeDevice::Values table = {
        {"rav_stream_in5", "5/1/Five"},   {"rav_stream_in6", "6/1/Six"},
        {"rav_stream_in7", "7/1/Seven"},  {"rav_status_in7", "receiving"},
        {"rav_manufacturer", "Maker"},    {"rav_hardware_rev", "B"},
        {"rav_firmware_ver", "2.0"},      {"rav_firmware_rev", "2.0.1"},
        {"rav_rescueos_rev", "1.1"},      {"rav_delay_in", "64"},
        {"rav_net_mode", "redund"},       {"rav_device_name", "Box"},
        {"rav_mc_addr_ou1", "239.1.1.1"}, {"rav_mode_ou", "on"},
    };
    std::vector<std::string> keys;
    for (const auto& pair : table) {
        m_dev->setParam(kAudio, kNoNetwork, pair.first, pair.second);
        keys.push_back(pair.first);
    }
    Rav rav(m_com.get());
    // start reads every key in the table, so all of these fields are filled before the reset.
    QVERIFY(rav.start(keys));
    m_dev->clearRequests();

    QSignalSpy states(&rav, &TComController::controllerStateChanged);
    // A reset of an open controller emits one state change, to -1, and sends nothing.
    rav.reset();
    QCOMPARE(states.size(), 1);
    QCOMPARE(rav.state(), -1);
    QVERIFY(m_dev->requests().empty()); // a reset never writes to the device

    // Slot 5 is cleared while slots 6 and 7 keep their stream and status.
    QVERIFY(rav.streamsIn[5].sameStream(Rav::StreamIn()));
    QVERIFY(rav.streamsIn[6].sameStream(stream(6, 1, "Six")));
    QVERIFY(rav.streamsIn[7].sameStream(stream(7, 1, "Seven")));
    QCOMPARE(rav.streamsIn[7].status, int(Rav::StreamReceiving));
    // The identity and revision fields survive the reset, as do delayIn and netMode.
    QCOMPARE(rav.manufacturer, std::string("Maker"));
    QCOMPARE(rav.hardwareRev, std::string("B"));
    QCOMPARE(rav.firmwareVer, std::string("2.0"));
    QCOMPARE(rav.firmwareRev, std::string("2.0.1"));
    QCOMPARE(rav.rescueosRev, std::string("1.1"));
    QCOMPARE(rav.delayIn, 64);
    QCOMPARE(rav.netMode, int(Rav::NetModeRedundant));
    // The device name, the second output's multicast address and modeOu are cleared.
    QCOMPARE(rav.deviceName, std::string());
    QCOMPARE(rav.outputs[1].mcAddrOu, std::string());
    QCOMPARE(rav.modeOu, false);

    // Resetting a closed controller announces nothing.
    rav.reset();
    QCOMPARE(states.size(), 1);
}

void tst_RavennaController::fetchLists()
{
    // The list holds a good entry, a malformed one, an entry whose name has an escaped comma, and
    // one with an empty id.
    m_dev->setParam(kAudio, kNoNetwork, "rav_stream_in", "12/1/Main,bad,13/2/B\\,C,/1/x");
    m_dev->setParam(kAudio, kNoNetwork, "rav_sample_rate", "44100,48000,96000");
    Rav rav(m_com.get());

    // The vector is pre-filled to show that a fetch replaces its contents rather than appending.
    std::vector<Rav::StreamIn> streams(3);
    // The fetch succeeds even though some entries are skipped.
    QVERIFY(rav.fetchStreamInList(streams));
    // A list is fetched with a LIST request rather than GET.
    QCOMPARE(payloadBytes(m_dev->lastRequest()),
             QByteArray("PARAM;target:audio;LIST:rav_stream_in;"));
    // "bad" and the entry with an empty id are dropped.
    QCOMPARE(streams.size(), std::size_t(2));
    QVERIFY(streams[0].sameStream(stream(12, 1, "Main")));
    // The backslash-escaped comma stays in the name as a plain comma instead of splitting the
    // entry.
    QVERIFY(streams[1].sameStream(stream(13, 2, "B,C")));
    // Fetched entries carry no status: both fields are -1.
    QCOMPARE(streams[1].status, -1);
    QCOMPARE(streams[1].statusDetail, -1);

    // The placeholder value is replaced by the fetched rates.
    std::vector<int> rates{1};
    QVERIFY(rav.fetchSampleRateList(rates));
    QCOMPARE(rates, (std::vector<int>{44100, 48000, 96000}));

    // This key's LIST call fails outright.
    m_dev->on("PARAM", "", "rav_resolution").fail("102-unknown parameter");
    std::vector<int> resolutions{16};
    // A failed fetch returns false and leaves the output vector empty rather than keeping the old
    // contents.
    QVERIFY(!rav.fetchResolutionList(resolutions));
    QVERIFY(resolutions.empty());
}

// The middle field of the stream text: an offered stream's channel count,
// which sizes the channel choices, and a slot's chosen channel, shown
// counted from 1. Beyond what a stream can carry the entry is malformed:
// skipped with one log line that carries no value, the rest of the list
// and the slot's stream kept.
void tst_RavennaController::channelField_data()
{
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<bool>("kept");

    QTest::newRow("no channels") << QByteArray("0") << true;
    // 64 is the largest accepted count; 65 is the first rejected one.
    QTest::newRow("at the bound") << QByteArray("64") << true;
    QTest::newRow("just above the bound") << QByteArray("65") << false;
    QTest::newRow("four million") << QByteArray("4000000") << false;
    // 2000000000 still fits an int, so it is rejected by the bound itself and not by overflow; the
    // last row does not fit an int at all.
    QTest::newRow("two billion") << QByteArray("2000000000") << false;
    QTest::newRow("beyond an int") << QByteArray("99999999999") << false;
}

void tst_RavennaController::channelField()
{
    QFETCH(QByteArray, count);
    QFETCH(bool, kept);
    const std::string field = count.toStdString();
    // The entry under test sits between two good entries, so the test shows that skipping it keeps
    // the rest of the list.
    m_dev->setParam(kAudio, kNoNetwork, "rav_stream_in",
                    "12/2/Main,40/" + field + "/Remote,13/8/B");
    // The same text is served for slot 3, which applies the bound to a single slot read as well.
    m_dev->setParam(kAudio, kNoNetwork, "rav_stream_in3", "40/" + field + "/Remote");
    Rav rav(m_com.get());
    setSlot(rav, 3, stream(12, 1, "Main"), Rav::StreamReceiving, Rav::StreamIdle);

    std::vector<Rav::StreamIn> streams;
    // Captures log lines from here to the end of the test.
    LogCapture log;
    // Rejecting an entry does not fail the fetch.
    QVERIFY(rav.fetchStreamInList(streams));
    QStringList names;
    for (const Rav::StreamIn& s : streams)
        names << QString::fromStdString(s.name);
    QCOMPARE(names, kept ? QStringList({"Main", "Remote", "B"}) : QStringList({"Main", "B"}));
    // The neighbouring entries keep their channels in every row.
    QCOMPARE(streams.front().channel, 2);
    QCOMPARE(streams.back().channel, 8);
    if (kept)
        QCOMPARE(streams[1].channel, count.toInt());

    // For a rejected count the slot read fails and slot 3 keeps the stream set by setSlot.
    QCOMPARE(rav.readParams({"rav_stream_in3"}), kept);
    QVERIFY(rav.streamsIn[3].sameStream(kept ? stream(40, count.toInt(), "Remote")
                                             : stream(12, 1, "Main")));

    // Two lines when rejected, one from the list fetch and one from the slot read; none when the
    // count is accepted.
    QCOMPARE(log.lines().size(), kept ? 0 : 2);
    for (const QString& line : log.lines()) {
        // No log line may contain the stream's name or the rejected number.
        QVERIFY2(!line.contains("Remote") && !line.contains(QString::fromLatin1(count)),
                 qPrintable(line));
    }
}

void tst_RavennaController::processWideInstance()
{
    // Unlike the other tests, this uses the shared process-wide controller, not one built on
    // m_com.
    Rav* rav = Rav::instance();
    QVERIFY(rav);
    // Repeated calls return the same object.
    QCOMPARE(Rav::instance(), rav);
    QCOMPARE(rav->controllerType(), int(TComController::TypeGeneric));
    // The shared controller is closed (-1) until started.
    QCOMPARE(rav->state(), -1);
    // Its RPC goes through the process-wide CCom instance.
    QCOMPARE(rav->rpc().com(), zel::CCom::instance());
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_RavennaController)
#include "tst_ravennacontroller.moc"
