#pragma once

#include "RpcClientConnection.h"
#include "RpcDatagramReader.h"
#include "RpcMessage.h"
#include "RpcParams.h"

#include <QObject>
#include <QString>

#include <map>
#include <string>
#include <vector>

class QUdpSocket;

namespace zel {

// The one object through which the application talks to the device: opens and
// closes the link, sends requests (one synchronous request at a time, waiting in a
// nested event loop without user input), sorts refused keys out of replies, keeps
// the UI's own records in the device's database and takes audio-level datagrams.
class CCom : public QObject, private RpcCallListener
{
    Q_OBJECT
    Q_DISABLE_COPY(CCom)

public:
    static CCom* instance();

    explicit CCom(QObject* parent = nullptr);
    ~CCom() override;

    bool open(const QString& host, quint16 port, quint16 audioPort);
    void close();

    int sendMsg(const RpcParams& request, int unused);
    int sendSyncMsg(const RpcParams& request, RpcParams& reply, int unused, int timeoutMs);
    int lastErrors(RpcParams& errors, int unused);

    int setIdentity(const std::string& category, const std::string& controllerType);
    int setParams(const std::map<std::string, std::string>& values, int timeoutMs);
    int getParams(const std::vector<std::string>& names, std::map<std::string, std::string>& values,
                  int timeoutMs);

    RpcConnection::ConnectionState connectionState() const { return m_connection.state(); }
    quint32 linksEnded() const { return m_connection.linksEnded(); }
    bool isIdle() const { return m_idle; }
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    quint16 audioPort() const { return m_audioPort; }
    // The UDP socket for audio levels, when one is bound.
    const QUdpSocket* audioSocket() const { return m_audioSocket; }
    RpcClientConnection& connection() { return m_connection; }

    // Whole seconds of a time-out given in milliseconds: 5 below one second.
    static int timeoutSeconds(int timeoutMs);

signals:
    void stateChanged(RpcConnection::ConnectionState state);
    void errorOccurred(RpcConnection::ConnectionError error);
    void messageCompleted(RpcMessage message);
    // A reference for the receivers' time only: audio levels arrive in one
    // message that every datagram rewrites.
    void messageReceived(const RpcMessage& message);
    void sendSyncMsgCompleted();
    void busyStateChanged(bool busy);

private slots:
    void readPendingDatagrams();

private:
    void callEnded(const RpcAsyncCall& call, RpcParams& reply) override;
    // The end of the waited-for call: its reply params (taken) or its error code.
    void completeCall(bool replied, qint32 error, RpcParams& reply);
    void sortReply(RpcParams& received);
    void sortReplyByKey(const RpcParams& received);
    bool refuseWhileStalled(const RpcParams& request) const;
    void logOutcome() const;
    void readDatagrams(RpcDatagramReader& reader, QByteArray& datagram);
    int runDatabaseRequest(RpcParams& request, int timeoutMs);

    RpcClientConnection m_connection;
    QUdpSocket* m_audioSocket = nullptr;
    QString m_host;
    quint16 m_port = 0;
    quint16 m_audioPort = 0;
    std::string m_category;
    std::string m_controllerType;
    bool m_idle = true;
    bool m_waiting = false;
    // The id of the call sendSyncMsg waits for.
    qint32 m_callId = -1;
    int m_result = 0;
    RpcParams m_reply;
    RpcParams m_errors;
    // Of the synchronous request in progress, what the log may tell.
    int m_requestVerb = 0;
    std::string m_requestTarget;
    std::string m_requestAction;
    int m_requestSeconds = 0;
    // The audio-level datagrams' buffer and reader, kept from one to the next.
    QByteArray m_datagram;
    RpcDatagramReader m_levels;
    bool m_handingLevels = false;
};

} // namespace zel
