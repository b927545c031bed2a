#pragma once

// RecordSessionRig: the start of the record session's tests. The session
// speaks through the process-wide facade, device model and matrix, as the
// pages do; the rig connects that facade to a fresh fake device for each test
// (with the UI's identity, the matrix started and its recorder nodes off, both
// stream codecs in stereo) and makes a new session:
//
//   class tst_Foo : public QObject, protected RecordSessionRig { ... };
//   void tst_Foo::init() { QVERIFY2(startRig(), qPrintable(rigError())); }
//   void tst_Foo::cleanup() { QVERIFY(stopRig()); }
//
// The helpers below show requests as text, so that tables compare them whole.

#include "CCom.h"
#include "CodecDescriptor.h"
#include "FakeDevice.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneMessage.h"
#include "RecordLimitMessage.h"
#include "TComAudioConnection.h"
#include "TComDevice.h"
#include "TMatrixSettings.h"
#include "TRecordSession.h"
#include "TestParams.h"

#include <QStringList>
#include <QtTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RecordSessionProbes {

using Values = FakeDevice::Values;

inline const std::string kIdentity =
    "cat=ui controller_id=brindlemor_ui target=db type=brindlemor_ui";

inline QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// A request as "VERB key=value ... GET:name LIST:name", keys in byte order.
inline QString describe(const FakeDevice::Request& request)
{
    QStringList parts{text(request.verb)};
    for (const auto& pair : request.params.values)
        parts << text(pair.first) + QLatin1Char('=') + text(pair.second);
    for (const std::string& name : request.params.gets)
        parts << QStringLiteral("GET:") + text(name);
    for (const std::string& name : request.params.lists)
        parts << QStringLiteral("LIST:") + text(name);
    return parts.join(QLatin1Char(' '));
}

inline QStringList describeAll(const FakeDevice& dev)
{
    QStringList all;
    for (const FakeDevice::Request& request : dev.requests())
        all << describe(request);
    return all;
}

// What each request was for: the action of a DO, "matrix" for a routing
// word, "db get" or "db set" for the database, else verb and target.
inline QStringList actions(const FakeDevice& dev)
{
    QStringList all;
    for (const FakeDevice::Request& r : dev.requests()) {
        if (!r.action.empty())
            all << text(r.action);
        else if (r.target == "audio")
            all << QStringLiteral("matrix");
        else if (r.target == "db")
            all << (r.params.gets.empty() ? QStringLiteral("db set") : QStringLiteral("db get"));
        else
            all << text(r.verb + ' ' + r.target);
    }
    return all;
}

// The database writes the device received, each as its sorted "key=value" list.
inline QStringList databaseWrites(const FakeDevice& dev)
{
    QStringList writes;
    for (const FakeDevice::Request& r : dev.requests())
        if (r.target == "db" && r.params.gets.empty())
            writes << describe(r);
    return writes;
}

inline QString databaseWrite(const QStringList& keyValues)
{
    QStringList sorted = keyValues;
    sorted << text(kIdentity).split(QLatin1Char(' '));
    sorted.sort();
    return QStringLiteral("PARAM ") + sorted.join(QLatin1Char(' '));
}

inline QString joined(const std::vector<std::string>& items)
{
    QStringList all;
    for (const std::string& item : items)
        all << text(item);
    return all.join(QLatin1Char('|'));
}

// The recorder nodes that are on, as "in>out".
inline QStringList recorderNodesOn()
{
    QStringList on;
    const TMatrixSettings* matrix = TMatrixSettings::instance();
    for (int in = 0; in < TMatrixSettings::InputCount; ++in)
        for (int ou : {QSelvane::OutputRecorderL, QSelvane::OutputRecorderR})
            if (matrix->node(QSelvane::Inputs(in), QSelvane::Outputs(ou)).on)
                on << QStringLiteral("%1>%2").arg(in).arg(ou);
    return on;
}

// The text of the message open now; empty when none is.
inline QString openMessage()
{
    const QSelvaneMessage* message = PopupHelper::openPopup<QSelvaneMessage>();
    return message ? message->text() : QString();
}

} // namespace RecordSessionProbes

class RecordSessionRig
{
protected:
    bool startRig()
    {
        m_rigError.clear();
        m_dev = std::make_unique<FakeDevice>();
        zel::CCom* com = zel::CCom::instance();
        com->close();
        com->setIdentity("ui", "brindlemor_ui");
        if (!m_dev->start() || !m_dev->connectClient(*com)) {
            m_rigError =
                QStringLiteral("the facade did not reach the fake device: ") + m_dev->errorString();
            return false;
        }
        TMatrixSettings* matrix = TMatrixSettings::instance();
        // A reset keeps the recorder's nodes; the device's words clear them.
        if (!matrix->start(false) ||
            !matrix->handleInfo(
                changeSet({{"matrix_rec1", "00000000"}, {"matrix_rec2", "00000000"}}))) {
            m_rigError = QStringLiteral("the matrix did not start");
            return false;
        }
        TComDevice* device = TComDevice::instance();
        device->codec1 = CodecDescriptor();
        device->codec1.mode = StereoMode;
        device->codec2 = device->codec1;
        m_dev->clearRequests();
        m_session = std::make_unique<TRecordSession>();
        // As the pages do: a limit shows its message.
        m_session->setLimitNotice(&RecordLimitMessage::show);
        return true;
    }

    // False when a popup stayed open.
    bool stopRig()
    {
        const bool closed = PopupHelper::closeAllPopups();
        QSelvane::window = nullptr;
        m_session.reset();
        TComDevice::instance()->removeAllConnections();
        zel::CCom::instance()->close();
        m_dev.reset();
        return closed;
    }

    const QString& rigError() const { return m_rigError; }
    TRecordSession& session() { return *m_session; }

    void setDatabase(const QStringList& keyValues)
    {
        for (const auto& pair : valuesOf(keyValues))
            m_dev->setParam("db", "", pair.first, pair.second);
    }

    // A call on codec 1, 2 or 3 (the voice line), registered with the device.
    bool addCall(int codec)
    {
        auto* call = new TComAudioConnection(zel::CCom::instance(), codec - 1);
        call->id = 40 + codec;
        call->network = "eth.0";
        if (TComDevice::instance()->addConnection(call))
            return true;
        delete call;
        return false;
    }

    std::unique_ptr<FakeDevice> m_dev;
    std::unique_ptr<TRecordSession> m_session;

private:
    QString m_rigError;
};
