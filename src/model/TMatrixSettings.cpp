/*
 * Holds the audio routing matrix and pushes its changes out as packed words. The matrix covers
 * per-node on state and gain, input and output gains, headphone balance words and mixes, and the
 * matrix options. Page operations check indices, skip unchanged values, then call model operations
 * that store the value, recompute the words carrying it through updateWords, and emit a change
 * signal. Words are sent only while canSend is true. m_applyingOptions lets setMatrixOptions
 * rebuild nodes without touching words, and beginHeadphoneMix and commitHeadphoneMix bracket a
 * batch of headphone edits. writePipe sends fixed 8-byte records to a named pipe, opening it on
 * first use.
 */
#include "TMatrixSettings.h"

#include "AudioKeys.h"
#include "CCom.h"
#include "Conversions.h"
#include "MatrixWords.h"

#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace MatrixWords;

namespace {

// openPipe does not create this path; it must already exist as a FIFO.
const char kPipePath[] = "/var/run/brindlemor-audiomatrix.pipe";

// Every public entry checks its indices with these before touching the arrays.
bool validInput(int in) { return in >= 0 && in < TMatrixSettings::InputCount; }
bool validOutput(int ou) { return ou >= 0 && ou < TMatrixSettings::OutputCount; }

// Casts only; the value is not checked here.
QSelvane::Inputs asInput(int in) { return static_cast<QSelvane::Inputs>(in); }
QSelvane::Outputs asOutput(int ou) { return static_cast<QSelvane::Outputs>(ou); }

} // namespace

TMatrixSettings::TMatrixSettings(zel::CCom* com) : TComController(com, TypeGeneric)
{
    // Registered so the enums and the option flags can travel in queued signal connections and
    // QVariants.
    qRegisterMetaType<QSelvane::Inputs>("QSelvane::Inputs");
    qRegisterMetaType<QSelvane::Outputs>("QSelvane::Outputs");
    qRegisterMetaType<MatrixOpts>("TMatrixSettings::MatrixOpts");
    // Every headphone pair starts with the default balance word.
    m_headphoneBalance.fill(DefaultBalanceWord);

    // The defaults are applied with signals held, so construction announces no changes. The
    // previous blocking state is restored afterwards.
    const bool wasBlocked = blockSignals(true);
    // Outputs 6 through 13 start at OffGain. applyOutputGain also updates the master word for any
    // of them below MasterOutputs.
    for (int ou = 6; ou <= 13; ++ou)
        applyOutputGain(ou, OffGain);
    // Each pair is an input and an output whose node starts on; changeNode also recomputes their
    // words.
    static const int defaults[][2] = {{24, 29}, {25, 30}, {26, 31}, {27, 32},
                                      {28, 28}, {30, 26}, {31, 27}};
    for (const auto& d : defaults)
        changeNode(d[0], d[1], true);
    blockSignals(wasBlocked);
}

TMatrixSettings::~TMatrixSettings()
{
    // The pipe is the only resource owned; -1 means it was never opened or could not be.
    if (m_pipeFd != -1)
        ::close(m_pipeFd);
}

TMatrixSettings* TMatrixSettings::instance()
{
    // One shared instance, constructed on the first call with the communication singleton and
    // destroyed at program exit.
    static TMatrixSettings settings(zel::CCom::instance());
    return &settings;
}

bool TMatrixSettings::canSend() const
{
    // Nothing is sent while a reset is under way, so values stored during a reset stay local.
    return state() == StateReady && !m_resetting;
}

const TMatrixSettings::Node& TMatrixSettings::node(QSelvane::Inputs in, QSelvane::Outputs ou) const
{
    static const Node none;
    // Out-of-range indices get a default Node shared by all such calls.
    if (!validInput(in) || !validOutput(ou))
        return none;
    return m_nodes[in][ou];
}

// ---- page operations -------------------------------------------------------

void TMatrixSettings::setNode(QSelvane::Inputs in, QSelvane::Outputs ou, bool on)
{
    if (!validInput(in) || !validOutput(ou))
        return;
    // An unchanged state does nothing: no words are resent and no signal is emitted.
    if (m_nodes[in][ou].on != on)
        changeNode(in, ou, on);
}

void TMatrixSettings::setNodeGain(QSelvane::Inputs in, QSelvane::Outputs ou, float dB)
{
    if (!validInput(in) || !validOutput(ou))
        return;
    // Compared exactly as floats. Any difference stores the gain and, outside option changes,
    // updates the headphone mix byte.
    if (m_nodes[in][ou].gain != dB)
        storeNodeGain(in, ou, dB);
}

void TMatrixSettings::setInputGain(QSelvane::Inputs in, float dB)
{
    if (!validInput(in) || m_inputGains[in] == dB)
        return;
    m_inputGains[in] = dB;
    // Stored before the send, so the model keeps the new gain even if the input word fails to go
    // out.
    sendInputWord(in, true);
    emit inputGainChanged(in);
}

void TMatrixSettings::setOutputGain(QSelvane::Outputs ou, float dB)
{
    if (!validOutput(ou) || m_outputGains[ou] == dB)
        return;
    // applyOutputGain stores the gain, updates the master word where one exists, and emits.
    applyOutputGain(ou, dB);
}

quint16 TMatrixSettings::outputBalance(QSelvane::Outputs ou) const
{
    // Outputs without a headphone pair report the default word.
    if (!isHeadphoneOutput(ou))
        return DefaultBalanceWord;
    return m_headphoneBalance[headphonePair(ou)];
}

bool TMatrixSettings::setOutputBalance(QSelvane::Outputs ou, unsigned balance, bool send)
{
    // An unknown output or a balance above MaxBalance is ignored and still reported as success.
    if (!isHeadphoneOutput(ou) || balance > MaxBalance)
        return true;
    const int pair = headphonePair(ou);
    quint16& word = m_headphoneBalance[pair];
    // Only the bits under BalanceMask are compared and replaced; the other bits of the word are
    // kept.
    if ((word & BalanceMask) == balance)
        return true;
    word = static_cast<quint16>((word & ~BalanceMask) | balance);
    // In headphone-mixer mode the word is only stored; setMatrixOptions applies it when that mode
    // is left. m_balanceBusy stops a call made while the balance is being applied from applying it
    // again.
    if (!headphoneMixer() && !m_balanceBusy) {
        m_balanceBusy = true;
        applyBalance(pairLeftOutput(pair));
        // A failed send returns false with the new word and node gains already stored, and emits
        // no change signal.
        if (canSend() && send && !sendBalanceWord(pair)) {
            m_balanceBusy = false;
            return false;
        }
        m_balanceBusy = false;
    }
    // Both outputs of a pair share one word, so the change is reported once, on the left output.
    emit outputBalanceChanged(asOutput(pairLeftOutput(pair)));
    return true;
}

TMatrixSettings::HeadphoneMix TMatrixSettings::beginHeadphoneMix(QSelvane::Outputs ou)
{
    if (!isHeadphoneOutput(ou))
        return HeadphoneMix();
    // The returned copy is the snapshot the caller later passes to commitHeadphoneMix, and the
    // flag marks the batch as open.
    m_headphoneBatch = true;
    return m_headphoneMixes[headphonePair(ou)];
}

bool TMatrixSettings::commitHeadphoneMix(QSelvane::Outputs ou, const HeadphoneMix& snapshot)
{
    if (!isHeadphoneOutput(ou) || !m_headphoneBatch)
        return true;
    const int pair = headphonePair(ou);
    // Sent once for the whole batch, and only if the pair's mix differs from the snapshot and
    // sending is possible.
    if (m_headphoneMixes[pair] != snapshot && canSend()
        && !sendHeadphoneMix(pair, m_headphoneMixes[pair])) {
        // The batch ends on failure as well, so a later commit without a new begin does nothing.
        m_headphoneBatch = false;
        return false;
    }
    m_headphoneBatch = false;
    return true;
}

bool TMatrixSettings::setMatrixOptions(const MatrixOpts& opts, bool send)
{
    if (opts == m_matrixOpts)
        return true;
    // Sent as an 8-digit hex text before anything changes, so a refused send leaves the old
    // options in place.
    if (canSend() && send && !setParam(AudioKeys::MatrixOpt, toHexString(static_cast<quint32>(opts), 8)))
        return false;
    const MatrixOpts old = m_matrixOpts;
    const bool wasMixer = (old & OptHeadphoneMixer) != 0;
    const bool isMixer = (opts & OptHeadphoneMixer) != 0;
    if (wasMixer && !isMixer) {
        // Leaving the full mixes: clear the pairs first, locally only, so
        // that the balance words start from silence.
        m_applyingOptions = true;
        for (int pair = 0; pair < HeadphonePairCount; ++pair)
            applyHeadphoneMix(pairLeftOutput(pair), HeadphoneMix(), false);
        m_applyingOptions = false;
    }
    // Stored before the pairs are reapplied below, so the reapplication runs under the new
    // options.
    m_matrixOpts = opts;
    // Entering mixer mode restores each pair's kept mix; leaving it rebuilds each pair from its
    // balance word.
    if (wasMixer != isMixer) {
        for (int pair = 0; pair < HeadphonePairCount; ++pair) {
            if (isMixer)
                applyHeadphoneMix(pairLeftOutput(pair), m_headphoneMixes[pair], false);
            else
                applyBalanceWord(pairLeftOutput(pair), m_headphoneBalance[pair], false);
        }
    }
    // Receivers get the previous options; the new ones are already in m_matrixOpts.
    emit matrixOptionsChanged(old);
    return true;
}

// ---- model operations ------------------------------------------------------

void TMatrixSettings::changeNode(int in, int ou, bool on)
{
    m_nodes[in][ou].on = on;
    // While options are being applied, only the node and its signal change, because the option
    // code rebuilds the words itself.
    if (!m_applyingOptions)
        updateWords(in, ou);
    emit nodeChanged(asInput(in), asOutput(ou));
}

void TMatrixSettings::storeNodeGain(int in, int ou, float dB)
{
    m_nodes[in][ou].gain = dB;
    if (!m_applyingOptions)
        updateHeadphoneMixByte(in, ou, true);
    emit nodeChanged(asInput(in), asOutput(ou));
}

void TMatrixSettings::setNodeRecord(int in, int ou, const Node& node, bool onlyIfChanged)
{
    Node& stored = m_nodes[in][ou];
    // With onlyIfChanged an identical node does nothing. Without it, the node is stored and its
    // words recomputed even when equal.
    if (onlyIfChanged && stored.on == node.on && stored.gain == node.gain)
        return;
    stored = node;
    if (!m_applyingOptions)
        updateWords(in, ou);
    emit nodeChanged(asInput(in), asOutput(ou));
}

// Each word acts only on the inputs and outputs it carries; a failed send
// leaves its stored word behind, so the next change of that word retries.
void TMatrixSettings::updateWords(int in, int ou)
{
    sendInputWord(in, true);
    sendOutputMask(ou, true);
    updateHeadphoneMixByte(in, ou, true);
    updateBalanceWord(in, ou, true);
    sendRecordMask(ou, true);
}

void TMatrixSettings::applyOutputGain(int ou, float dB)
{
    m_outputGains[ou] = dB;
    // Only outputs below MasterOutputs have a byte in the master gain word; the others are just
    // stored and signalled.
    if (ou < MasterOutputs) {
        const int shift = masterGainShift(ou);
        // The gain is offset by 128 into one byte, so a gain truncated to -20 gives 108 and 0
        // gives 128. Only the byte at this output's shift is replaced.
        const quint32 byte = static_cast<quint32>((truncGain(dB) + 128) & 0xFF);
        const quint32 word = (m_masterGains & ~(0xFFu << shift)) | (byte << shift);
        setMasterGains(word, true);
    }
    emit outputGainChanged(asOutput(ou));
}

void TMatrixSettings::applyBalance(int ou)
{
    if (!isHeadphoneOutput(ou))
        return;
    const int pair = headphonePair(ou);
    const int left = pairLeftOutput(pair);
    const int right = left + 1;
    const quint16 word = m_headphoneBalance[pair];
    // Clamped so that balance bits above MaxBalance cannot index past the table.
    const unsigned balance = std::min<unsigned>(word & BalanceMask, MaxBalance);
    for (int i = 0; i < SourceCount; ++i) {
        const Source& src = Sources[i];
        // The row is the balance and the column the source's. The select bits decide, per side,
        // whether that gain or silence applies.
        const float gain = BalanceTable[balance][src.column];
        const float leftGain = (word & (1u << (LeftSelectShift + i))) ? gain : 0.0f;
        const float rightGain = (word & (1u << (RightSelectShift + i))) ? gain : 0.0f;
        // Only changed gains are stored, so stores, word updates and signals happen just for nodes
        // that move.
        if (m_nodes[src.left][left].gain != leftGain)
            storeNodeGain(src.left, left, leftGain);
        if (m_nodes[src.right][right].gain != rightGain)
            storeNodeGain(src.right, right, rightGain);
    }
}

// ---- device-side pipe ------------------------------------------------------

bool TMatrixSettings::openPipe()
{
    // Opened once and kept; later writes reuse the descriptor.
    if (m_pipeFd != -1)
        return true;
    struct stat info;
    // Checked first so that a missing pipe, or a path that is not a FIFO, gets its own log line.
    if (::stat(kPipePath, &info) != 0 || !S_ISFIFO(info.st_mode)) {
        qCritical().noquote() << QStringLiteral("Pipe \"%1\" does not exist!").arg(kPipePath);
        return false;
    }
    // Non-blocking: opening a pipe nobody reads would otherwise hang the one
    // thread of the program.
    const int fd = ::open(kPipePath, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) {
        qCritical().noquote() << QStringLiteral("Failed to open \"%1\" pipe!").arg(kPipePath);
        return false;
    }
    // A failed open keeps -1, so the next write tries to open again.
    m_pipeFd = fd;
    return true;
}

bool TMatrixSettings::writePipe(const void* data)
{
    // Each write attempts the open if it has not succeeded yet.
    if (m_pipeFd == -1 && !openPipe())
        return false;
    // A reader that went away must fail this write, not kill the process
    // with SIGPIPE: hold the signal back and discard it if it was raised.
    sigset_t pipeSignal;
    sigset_t previous;
    // Only SIGPIPE is blocked, and the previous mask is kept so it can be restored afterwards.
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t written;
    do {
        // Every record is exactly 8 bytes, so data must point to at least that many. The write is
        // retried when a signal interrupts it.
        written = ::write(m_pipeFd, data, 8);
    } while (written == -1 && errno == EINTR);
    // The blocked SIGPIPE would otherwise stay pending; a zero-timeout wait removes it before the
    // mask is restored.
    if (written == -1 && errno == EPIPE) {
        const struct timespec noWait = {0, 0};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // A short write, a full pipe or a missing reader all count as failure, and the descriptor
    // stays open.
    return written == 8;
}
