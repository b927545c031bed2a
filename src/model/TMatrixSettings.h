#pragma once

#include "QSelvaneChannels.h"
#include "TComController.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <array>
#include <map>
#include <string>
#include <vector>

class RpcParams;
namespace zel {
class CCom;
}

// The device's audio routing matrix: a node per input and output (routed or
// not, with a gain), the gains of inputs and outputs, the input names, the
// three headphone mixes and the matrix options.
//
// The device keeps the matrix as compact words (parameters of target
// "audio"). The model keeps the last word sent to or received from the
// device beside the nodes: a node change re-encodes the words that carry
// that node and sends each one that differs; a word from the device is
// decoded back into the nodes without being echoed. Words are sent only
// while the model is started; before that the stored words just follow the
// nodes.
class TMatrixSettings : public TComController
{
    Q_OBJECT
    Q_DISABLE_COPY(TMatrixSettings)

public:
    struct Node
    {
        bool on = false;
        float gain = 0.0f; // dB
    };

    struct InputWord
    {
        quint16 word = 32;
        std::string name; // Latin-1
    };

    // One byte per input 0..29 (gain code, left on, right on), then two
    // spare bytes.
    struct HeadphoneMix
    {
        std::array<quint8, 32> bytes{};
        bool operator==(const HeadphoneMix& other) const { return bytes == other.bytes; }
        bool operator!=(const HeadphoneMix& other) const { return bytes != other.bytes; }
    };

    // Bits of the options word; the other bits belong to the device and are
    // carried unchanged.
    typedef quint32 MatrixOpts;
    enum MatrixOpt : quint32 {
        OptHeadphoneMixer = 0x1, // headphone pairs follow their full mix, else their balance
        OptIntercomMute = 0x2,
    };

    static constexpr int InputCount = QSelvane::InputCount;
    static constexpr int OutputCount = QSelvane::OutputCount;
    static constexpr int WordInputCount = 24; // inputs with a "matrix_in" word
    static constexpr int MaskOutputCount = 12; // outputs 12..23
    static constexpr int HeadphonePairCount = 3; // outputs 6/7, 8/9, 10/11
    static constexpr int RecordOutputCount = 2; // outputs 24, 25

    using NodeTable = std::array<std::array<Node, OutputCount>, InputCount>;
    using ValueMap = std::map<std::string, std::string>;

    explicit TMatrixSettings(zel::CCom* com);
    ~TMatrixSettings() override;

    static TMatrixSettings* instance();

    // Synchronisation with the device.
    bool start(bool readNow);
    void reset() override;
    bool readAll() override;
    bool readParams(const std::vector<std::string>& keys) override;
    // Changes go to the device word by word as they happen; nothing is
    // written in bulk.
    bool writeParams(const std::vector<std::string>& keys) override;
    bool handleInfo(const RpcParams& params) override;
    bool applyValues(const ValueMap& values);
    int getParams(const std::vector<std::string>& keys, ValueMap& values, ValueMap& refused);
    bool setParam(const std::string& key, const std::string& text);

    // What the pages change.
    void setNode(QSelvane::Inputs in, QSelvane::Outputs ou, bool on);
    void setNodeGain(QSelvane::Inputs in, QSelvane::Outputs ou, float dB);
    void setInputGain(QSelvane::Inputs in, float dB);
    void setOutputGain(QSelvane::Outputs ou, float dB);
    // The balance word of ou's headphone pair; 6 for any other output.
    quint16 outputBalance(QSelvane::Outputs ou) const;
    bool setOutputBalance(QSelvane::Outputs ou, unsigned balance, bool send);
    // A batch: snapshot a pair's full mix, change several of its nodes, then
    // commit, so that one request carries the whole change.
    HeadphoneMix beginHeadphoneMix(QSelvane::Outputs ou);
    bool commitHeadphoneMix(QSelvane::Outputs ou, const HeadphoneMix& snapshot);
    bool setMatrixOptions(const MatrixOpts& opts, bool send);

    // What the pages read.
    const NodeTable& nodes() const { return m_nodes; }
    const Node& node(QSelvane::Inputs in, QSelvane::Outputs ou) const;
    const std::array<QString, InputCount>& inputNames() const { return m_inputNames; }
    const std::array<float, InputCount>& inputGains() const { return m_inputGains; }
    const std::array<float, OutputCount>& outputGains() const { return m_outputGains; }
    MatrixOpts matrixOpts() const { return m_matrixOpts; }
    quint32 masterGains() const { return m_masterGains; }
    const std::array<InputWord, WordInputCount>& inputWords() const { return m_inputWords; }
    const std::array<quint32, MaskOutputCount>& outputMasks() const { return m_outputMasks; }
    const std::array<HeadphoneMix, HeadphonePairCount>& headphoneMixes() const
    {
        return m_headphoneMixes;
    }
    const std::array<quint16, HeadphonePairCount>& headphoneBalance() const
    {
        return m_headphoneBalance;
    }
    const std::array<quint32, RecordOutputCount>& recordMasks() const { return m_recordMasks; }

    // The device-side pipe: 8-byte messages whose layout the caller chooses.
    bool openPipe();
    bool writePipe(const void* data);

signals:
    void nodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou);
    void inputNameChanged(QSelvane::Inputs in);
    void inputGainChanged(QSelvane::Inputs in);
    void outputGainChanged(QSelvane::Outputs ou);
    void outputBalanceChanged(QSelvane::Outputs ou);
    void audioConfigChanged(QSelvane::Inputs in);
    void matrixOptionsChanged(const TMatrixSettings::MatrixOpts& old);

private:
    bool canSend() const;
    bool headphoneMixer() const { return (m_matrixOpts & OptHeadphoneMixer) != 0; }

    // Model operations (TMatrixSettings.cpp).
    void changeNode(int in, int ou, bool on);
    void storeNodeGain(int in, int ou, float dB);
    void setNodeRecord(int in, int ou, const Node& node, bool onlyIfChanged);
    void updateWords(int in, int ou);
    void applyOutputGain(int ou, float dB);
    void applyBalance(int ou);

    // Words sent to the device (TMatrixSettings_Words.cpp).
    quint16 buildInputWord(int in) const;
    quint8 buildHeadphoneMixByte(int in, int pair) const;
    bool sendInputWord(int in, bool send);
    bool sendOutputMask(int ou, bool send);
    bool sendRecordMask(int ou, bool send);
    bool sendMask(bool& busy, quint32& stored, quint32 mask, const std::string& key, bool send);
    bool updateHeadphoneMixByte(int in, int ou, bool send);
    bool sendHeadphoneMix(int pair, const HeadphoneMix& mix);
    bool updateBalanceWord(int in, int ou, bool send);
    bool sendBalanceWord(int pair);
    bool setMasterGains(quint32 word, bool send);

    // Words taken from the device (TMatrixSettings_Words.cpp).
    bool parseInputWord(int index, const std::string& text);
    bool applyInputWord(int in, quint16 word, const std::string& name);
    bool parseOutputMask(int index, const std::string& text);
    bool applyOutputMask(int ou, quint32 mask);
    bool parseRecordMask(int index, const std::string& text);
    bool applyRecordMask(int ou, quint32 mask);
    bool applyMask(bool& busy, int ou, quint32 mask);
    bool parseHeadphoneMix(int index, const std::string& text);
    bool applyHeadphoneMix(int ou, const HeadphoneMix& mix, bool store);
    bool parseBalanceWord(int index, const std::string& text);
    void applyBalanceWord(int ou, quint16 word, bool store);
    bool parseMasterGains(const std::string& text);
    bool parseMatrixOptions(const std::string& text);
    void applyDefaults();

    NodeTable m_nodes{};
    std::array<QString, InputCount> m_inputNames;
    std::array<float, InputCount> m_inputGains{};
    std::array<float, OutputCount> m_outputGains{};

    MatrixOpts m_matrixOpts = 0;
    quint32 m_masterGains = 0x80808080u;
    std::array<InputWord, WordInputCount> m_inputWords;
    std::array<quint32, MaskOutputCount> m_outputMasks{};
    std::array<HeadphoneMix, HeadphonePairCount> m_headphoneMixes{};
    std::array<quint16, HeadphonePairCount> m_headphoneBalance{};
    std::array<quint32, RecordOutputCount> m_recordMasks{};

    // Set while the model itself changes what they guard, so that the node
    // changes this causes are neither sent back nor applied twice.
    bool m_applyingOptions = false;
    bool m_inputWordBusy = false;
    bool m_outputMaskBusy = false;
    bool m_balanceBusy = false;
    bool m_recordMaskBusy = false;
    bool m_headphoneBatch = false;
    // Set during reset: a reset only forgets, it never writes to the device.
    bool m_resetting = false;

    int m_pipeFd = -1;
};

// Queued connections and signal spies need the signal argument types.
Q_DECLARE_METATYPE(QSelvane::Inputs)
Q_DECLARE_METATYPE(QSelvane::Outputs)
