#pragma once

#include "CodecDescriptor.h"
#include "TComAoIPController.h"
#include "TComEthernetController.h"
#include "TComMobileController.h"
#include "TComRpcHelper.h"
#include "TComWifiController.h"

#include <QObject>
#include <QStringList>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class RpcParams;
class TComAudioConnection;
class TComBaseConnection;
class TComController;
class TComDataConnection;
namespace zel {
class CCom;
}

// The one device object of the process: everything about the connected device
// that is not a single settings area. It fills itself in one initialisation
// after login, follows the device's notifications and announces every change
// with deviceStateChanged, whose argument says what changed; pages read the
// public fields after the signal and never ask the device themselves.
//
// The work is split by area over several sources:
//   TComDevice.cpp                  life cycle and initialisation, options,
//                                   battery, general settings, reboot
//   TComDevice_Networks.cpp         network codes, the network table, the
//                                   default and secondary network, signal bars
//   TComDevice_Connections.cpp      the registry of calls and data links
//   TComDevice_Codec.cpp            codec mode, reading the codec settings
//   TComDevice_CodecSettings.cpp    the codec settings the operator changes,
//                                   the level bars a codec needs
//   TComDevice_Capabilities.cpp     the coding choices the device offers
//   TComDevice_Notifications.cpp    the device's EVENT and INFO notifications
//   TComDevice_Recorder.cpp         recording, playback, marks, free space,
//                                   an edit project's creation and source
//   TComDevice_Projects.cpp         edit-project elements, project folders,
//                                   the two long audio conversions
//   TComDevice_Files.cpp            file and folder operations
// The last three ask through TComDeviceRequest and keep nothing.
class TComDevice : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TComDevice)

public:
    // What just changed (not a state the device is in).
    enum DeviceState
    {
        DeviceInitialized = 0,
        DefaultNetworkChanged = 1,
        SecondaryNetworkChanged = 2,
        Codec1Changed = 3,
        Codec2Changed = 4,
        CodecModeChanged = 5,
        CoordModeChanged = 6,
        DualStreamChanged = 7,
        EthernetChanged = 8,
        MobileChanged = 9,
        MobileSignalChanged = 10,
        WifiChanged = 11,
        WifiSignalChanged = 12,
        SipAccount1Changed = 13,
        SipAccount2Changed = 14,
        RelaysChanged = 15,
        BatteryChanged = 16,
        Aes67ResetChanged = 17,
    };
    Q_ENUM(DeviceState)

    enum BatteryStatus
    {
        BatteryNotDetected = 0,
        BatteryDischarging = 1,
        BatteryCharging = 2,
        BatteryFullyCharged = 3,
    };

    // Capability bits of options, from the device's "device_opts" list.
    enum DeviceOption
    {
        OptIpDualCodec = 0x1,
        OptIsdnDualCodec = 0x2,
        OptMobile = 0x4,
        OptWifi = 0x8,
        OptRavenna = 0x10,
        OptRemoteAccess = 0x20,
        OptRemoteAccess3 = 0x40,
        OptDualStream = 0x80,
        OptDualStream2 = 0x100,
        OptRecorder = 0x400,
        OptRavenna2 = 0x1000,
    };

    // The type part of a network code; the low 8 bits are the interface number.
    enum NetworkType
    {
        NetworkAoIP = 0x000,
        NetworkEthernet = 0x100,
        NetworkIsdn = 0x200,
        NetworkMobile = 0x300,
        NetworkWifi = 0x400,
        NetworkInvalid = 0xFFFF,
    };

    enum NetworkFamily
    {
        InvalidFamily = -1,
        IpFamily = 0,
        IsdnFamily = 1,
        VoiceFamily = 2, // the coordination line or a mobile voice call
    };

    // One of the device's two relay inputs.
    struct RelayRecord
    {
        explicit RelayRecord(int relayNumber) : number(relayNumber) {}

        int number;
        bool state = false;
        std::string config;
        std::string previousConfig;
    };

    static constexpr int RequestTimeoutMs = 5000;

    // Keys of target "general" and "audio" that belong to the device object.
    static inline const std::string KeyDeviceOpts = "device_opts";
    static inline const std::string KeyDockingDetected = "docking_detected";
    static inline const std::string KeyBatteryLevel = "battery_level";
    static inline const std::string KeyBatteryStatus = "battery_status";
    static inline const std::string KeyBatteryRemaining = "battery_remaining";
    static inline const std::string KeyAes67Reset = "aes67_reset";
    static inline const std::string KeyClkSource = "clk_source";
    static inline const std::string KeyFan = "fan";
    static inline const std::string KeyTimezoneCityList = "timezone_city_list";
    static inline const std::string KeyDefaultNetwork = "default_network";
    static inline const std::string KeySecondaryNetwork = "secondary_network";
    static inline const std::string NetworkNameAoIP = "aoip";

    static TComDevice* instance();

    explicit TComDevice(zel::CCom* com);
    ~TComDevice() override;

    // Life cycle, options, battery and general settings (TComDevice.cpp).
    bool initialize();
    void reset(bool removeConnections);
    bool readOptions();
    bool readBattery();
    bool readAes67Reset();
    bool setAes67Reset(bool on, bool send, bool force);
    bool setClockSource(int source, bool send);
    bool setFan(bool on, bool send);
    bool reboot();
    bool shutdown();
    int actionInt(const std::string& action, int defaultValue);
    std::string timezoneCityList(const std::string& zone);
    // The BatteryStatus of a wire word, -1 for any other word.
    static int batteryStatusOfWord(const std::string& word);

    // Network codes and the network table (TComDevice_Networks.cpp).
    static int networkTypeOfName(const std::string& name);
    static int networkCode(const std::string& name);
    static int networkIndex(const std::string& name);
    static std::string networkName(int code);
    static int networkType(int code);
    static NetworkFamily networkFamily(int code);
    static int networkFamilyOfName(const std::string& name);
    static int networkFamilyOfType(int type);
    static int networkIndexOfCode(int code);
    // Signal bars 0..5 of a mobile or Wi-Fi signal quality.
    static int mobileBarsOfQuality(int quality);
    static int wifiBarsOfQuality(int quality);

    bool refreshNetworks();
    bool hasNetwork(const std::string& name) const;
    bool hasNetworkOfFamily(NetworkFamily family) const;
    NetworkFamily networkFamilyForCodec(int codecIndex) const;
    bool setDefaultNetwork(const std::string& name, bool send);
    bool setSecondaryNetwork(const std::string& name, bool send);
    bool readNetworks();
    bool readDefaultNetwork();
    bool readSecondaryNetwork();
    void updateMobileBars();
    void updateWifiBars();

    // The connection registry (TComDevice_Connections.cpp). The device runs
    // three calls at most (codec 1, codec 2, the coordination line) and a data
    // link on each of its few mobile and Wi-Fi interfaces: eight is already
    // generous. Twice that lets every one of them overlap with its successor
    // (a call set up again before the release of the last one came). More
    // than that is a device announcing calls it never ends: a new connection
    // then takes the place of the stalest one rather than the program's memory.
    static constexpr std::size_t MaxConnections = 16;
    bool addConnection(TComBaseConnection* connection);
    void removeConnection(int id);
    void removeAllConnections();
    TComBaseConnection* findConnectionById(int id) const;
    TComBaseConnection* findConnectionByType(int type) const;
    TComBaseConnection* findConnection(int type, const std::string& network) const;
    TComAudioConnection* findAudioConnectionByNetwork(const std::string& network) const;
    TComAudioConnection* findAudioConnectionByFamily(NetworkFamily family) const;
    bool hasAudioConnection() const;
    TComAudioConnection* audioConnectionForCodec(int codecIndex) const;
    static NetworkFamily connectionNetworkFamily(const TComAudioConnection* connection);

    // The connection objects raise the device's signals through these.
    void emitDataConnectionStateChanged(TComDataConnection* connection);
    void emitAudioConnectionStateChanged(TComAudioConnection* connection);
    void emitAudioCallStatusChanged(TComAudioConnection* connection);
    void emitAudioCallStatisticChanged(TComAudioConnection* connection);
    void emitAudioCallRelayChanged(TComAudioConnection* connection);

    // Codec settings (TComDevice_Codec.cpp).
    bool setCodecMode(int mode, bool send);
    bool readCodecSettings();

    // ---- Codec settings and capability queries (TComDevice_CodecSettings.cpp,
    // TComDevice_Capabilities.cpp) and device notifications
    // (TComDevice_Notifications.cpp) ----

    // Codec index 1 codec 1, 2 codec 2; any other index the coordination line
    // or mobile voice, always GSM.
    const CodecDescriptor& codecInfo(int codecIndex) const;
    bool setCodec(int codecIndex, const std::string& codecText, bool send);
    bool setCoordMode(int enabled, bool send);
    bool setDualStream(int on);
    // What the device offers for a codec mode (1 double codec) and network
    // type; false with an empty list when the device does not answer.
    bool queryAlgorithms(int codecMode, std::vector<int>& algs, int networkType);
    bool queryModes(int codecMode, int alg, std::vector<int>& modes, int networkType);
    bool querySampleRates(int codecMode, int alg, int mode, std::vector<int>& rates,
                          int networkType);
    bool queryBitrates(int codecMode, int alg, int mode, int samplerate, std::vector<int>& bitrates,
                       int networkType);
    // Level bars of a codec: 0 one channel, 1 stereo, 2 dual mono.
    int codecChannelLayout(int codecIndex) const;
    int codecChannelLayoutOfDevice(int codecIndex) const;

    // The notifications the device window passes on; true when the
    // notification was one of the device model's own.
    bool handleEvent(const RpcParams& params);
    bool handleInfo(const RpcParams& params);

    // ---- Recorder and playback (TComDevice_Recorder.cpp), edit projects
    // (TComDevice_Projects.cpp), files and folders (TComDevice_Files.cpp) ----
    // Stateless: each asks the device once through a helper made for the call,
    // so rpc keeps its last cause; only recorderState goes through rpc.

    // The source of an edit project, as the editor page keeps it.
    struct ProjectSource
    {
        bool valid = false; // the record holds what the device answered
        std::string uri;
        std::string channel;
        std::string wavmap;
    };
    // One element to add to an edit project.
    struct ProjectElement
    {
        bool valid = false;
        std::string source;
        std::string wavmap;
        std::string channel;
        std::string valueStart;
        std::string valueEnd;
        std::string valueHStart;
        std::string valueHEnd;
    };

    // Converting audio on the device ("project_build_wav", "wav_to_data").
    static constexpr int ConvertTimeoutMs = 120000;

    bool recordStart(std::string uri, std::string source, std::string format);
    bool recordStop();
    bool playbackStart(std::string uri, std::string format);
    bool playbackStartRange(std::string uri, std::string format, std::string mode,
                            std::string channel, std::string startMark, std::string endMark);
    bool playbackStop();
    bool playbackPause();
    bool playbackUnpause();
    std::string recorderState();
    qint64 setMark();
    int freeSpaceRecord();
    int freeSpaceUsb();
    int freeSpaceSdcard();
    int freeSpacePercentRecord();
    int freeSpacePercentUsb();
    int freeSpacePercentSdcard();
    bool projectNew(const char* mount, const char* project, const char* uri);
    bool projectSetSource(const char* mount, const char* project, const char* uri,
                          const ProjectSource& source);
    bool projectGetSource(const char* mount, const char* project, const char* uri,
                          ProjectSource& source);

    bool projectActionAdd(const char* mount, const char* project, const char* uri,
                          ProjectElement& element, std::string kind);
    bool projectAddTrack(const char* mount, const char* project, const char* uri,
                         ProjectElement& element);
    bool projectAddSeparator(const char* mount, const char* project, const char* uri,
                             ProjectElement& element);
    bool projectAddMark(const char* mount, const char* project, const char* uri,
                        ProjectElement& element);
    bool projectActionRemove(const char* mount, const char* project, const char* uri, int index,
                             std::string kind);
    bool projectRemoveTrack(const char* mount, const char* project, const char* uri, int index);
    bool projectRemoveSeparator(const char* mount, const char* project, const char* uri, int index);
    bool projectRemoveMark(const char* mount, const char* project, const char* uri, int index);
    bool projectDeleteTrack(const char* mount, const char* project, const char* uri, int index,
                            quint64 start, quint64 end, quint64 hstart, quint64 hend,
                            quint64 endMark);
    bool projectElementList(const char* mount, const char* project, const char* uri,
                            QStringList& items, std::string kind);
    bool projectTrackList(const char* mount, const char* project, const char* uri,
                          QStringList& items);
    bool projectSeparatorList(const char* mount, const char* project, const char* uri,
                              QStringList& items);
    bool projectMarkList(const char* mount, const char* project, const char* uri,
                         QStringList& items);
    std::string projectList(const char* mount, const char* project);
    std::string getProjectPath(const char* mount, const char* project);
    int getProjectSize(const char* mount, const char* project);
    bool projectBuildWav(const char* mount, const char* project, const char* uri);
    std::string wavToData(const char* mount, const char* project, const char* userFileName);

    bool openDataFile(const char* mount, const char* project, const char* userFileName);
    bool savePlaylist(const char* mount, const char* project, const char* uri);
    int deleteRecordDir(const char* mount, const char* project);
    int emptyRecordDir(const char* mount, const char* project);
    int deleteRecordFile(const char* mount, const char* project, const char* uri);
    int getRecordIndex(const char* mount, const char* project);
    bool getRecordFolder(const char* mount, const char* project, std::string type,
                         std::string& cause);
    bool sendRecord(const char* mount, const char* project, const char* userFileName,
                    std::string& cause);
    int getFileSize(const char* mount, const char* project, const char* uri);
    std::string getRecordFullPath(const char* mount, const char* project, const char* index,
                                  const char* userFileName, const char* extension);
    std::string getPlaybackFullPath(const char* mount, const char* project, const char* uri);
    bool recordCopyTo(const char* mount, const char* project, const char* uri);
    bool recordFileCopyTo(const char* mount, const char* project, const char* userFileName,
                          const char* uri);
    bool recordCopyFrom(const char* mount, const char* project, const char* uri);

    TComRpcHelper rpc;
    bool initialised = false;
    bool docked = false;
    bool aes67Reset = false;
    bool fanOn = false;
    int mobileBars = 0;
    int wifiBars = 0;
    int batteryLevel = 0;
    int batteryStatus = BatteryNotDetected;
    int batteryRemaining = -1;
    int options = 0;
    int clockSource = -1; // 1 "aes67", anything else "tcxo"; -1 not set yet
    int codecMode = 0;    // 0 single codec, 1 double codec
    int coordMode = 0;
    int dualStream = 0;
    std::string defaultNetwork;
    std::string secondaryNetwork;
    std::map<int, std::string> networks;            // network code to name
    std::map<int, TComBaseConnection*> connections; // id to connection, owned
    CodecDescriptor codec1;
    CodecDescriptor codec2;
    TComAoIPController aoip;
    TComEthernetController ethernet;
    TComMobileController mobile;
    TComWifiController wifi;
    bool relaysKnown = false;
    RelayRecord relay1{1};
    RelayRecord relay2{2};

signals:
    void deviceStateChanged(TComDevice::DeviceState state);
    void connectionAdded(TComBaseConnection* sender);
    void connectionRemoved(TComBaseConnection* sender);
    void dataConnectionStateChanged(TComDataConnection* sender);
    void audioConnectionStateChanged(TComAudioConnection* sender);
    void audioCallStatusChanged(TComAudioConnection* sender);
    void audioCallStatisticChanged(TComAudioConnection* sender);
    void audioCallRelayChanged(TComAudioConnection* sender);

private slots:
    void ethernetControllerStateChanged(TComController* sender);
    void mobileControllerStateChanged(TComController* sender);
    void wifiControllerStateChanged(TComController* sender);

private:
    // Routes handleEvent and handleInfo (TComDevice_Notifications.cpp).
    friend class TComDeviceNotifications;

    bool readAoIP();
    void registerRunningDataLinks();
    void makeRoomForConnection();
    int stalestConnectionId() const;
    int dropRank(const TComBaseConnection* connection) const;
    void markAnnounced(TComBaseConnection* connection);
    void applyOption(const std::string& item);
    bool setGeneralSwitch(const std::string& key, const std::string& value);
    bool readSingleNetwork(const std::string& key);
    void openDefaultController(TComNetworkController& controller,
                               const std::vector<std::string>& keys);

    quint64 m_announcements = 0;
    bool m_registryFull = false; // since the last registration that found room
};
