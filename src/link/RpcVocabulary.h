/*
 * Names every word the program exchanges with the device: reply marks, keys, target and action
 * values, notification names and the numbered error texts. It also declares the three functions
 * that convert between error numbers and error texts. Each constant is an inline variable, so
 * every translation unit sees the same object at one address; the error table relies on this when
 * it compares pointers. Several texts are identical, so only a word's place in a message (key,
 * target, action or notification) tells them apart.
 */
#pragma once

// The words of the device protocol. Received words are compared with these
// byte for byte. They are inline so that tables of keys elsewhere, built
// during static initialisation, always find them already constructed.

#include <string>

namespace Rpc {

// The text that stands for an absent value.
inline const std::string EmptyText;

// Reply marks and keys of the call layer and the facade.
inline const std::string KeyReturn = "return";
// Comparisons use whole strings, so "returnFmt" and "return" never match each other, even though
// one is a prefix of the other.
inline const std::string KeyReturnFmt = "returnFmt";
// RpcParams::causeCode() reads this key by default and turns its value into an error number with
// deviceErrorCode.
inline const std::string KeyCause = "cause";
// The reply marks and the format word are upper case, while the keys are lower case. Because
// matching is byte for byte, "ok" would not equal this mark.
inline const std::string ReturnOk = "OK";
inline const std::string ReturnProgress = "PROGRESS";
inline const std::string ReturnError = "ERROR";
inline const std::string FormatExt = "EXT";

// Addressing and common keys.
inline const std::string KeyTarget = "target";
inline const std::string KeyCat = "cat";
inline const std::string KeyType = "type";
inline const std::string KeyId = "id";
inline const std::string KeyAction = "action";
inline const std::string KeyInfo = "info";
inline const std::string KeyName = "name";
inline const std::string KeyMode = "mode";
inline const std::string KeyState = "state";
// Same text as TargetNetwork. Whether "network" is a key or the value of "target" shows only from
// where it appears.
inline const std::string KeyNetwork = "network";
inline const std::string KeyNetworkMode = "network_mode";

// Values of "target".
inline const std::string TargetNetwork = "network";
inline const std::string TargetAudio = "audio";
inline const std::string TargetUi = "ui";
inline const std::string TargetGeneral = "general";
inline const std::string TargetDb = "db";

// Notification keys.
inline const std::string KeyEventType = "event_type";
inline const std::string KeyInfoType = "info_type";
inline const std::string KeyInfoSource = "info_source";

// Codec and call keys.
inline const std::string KeyCodec = "codec";
// The receive and transmit variants are separate whole keys, not "codec" with something appended.
inline const std::string KeyCodecRx = "codec_rx";
inline const std::string KeyCodecTx = "codec_tx";
inline const std::string KeyAlg = "alg";
inline const std::string KeyBitrate = "bitrate";
inline const std::string KeySamplerate = "samplerate";
inline const std::string KeyCodecMode = "codec_mode";
inline const std::string KeyCoordMode = "coord_mode";
inline const std::string KeyDstreamMode = "dstream_mode";
// These put an underscore before the digit, unlike ext_input1 or remote_addr2. Each numbered name
// must therefore be copied exactly rather than built by one pattern.
inline const std::string KeyDcodec1 = "dcodec_1";
inline const std::string KeyDcodec2 = "dcodec_2";
inline const std::string KeyCommLink = "comm_link";
inline const std::string KeyRemoteAddr = "remote_addr";
// The first address has no digit and the others end in 2 to 4. A name built by appending a number
// must spell the first one without a suffix.
inline const std::string KeyRemoteAddr2 = "remote_addr2";
inline const std::string KeyRemoteAddr3 = "remote_addr3";
inline const std::string KeyRemoteAddr4 = "remote_addr4";

// Input and relay keys.
inline const std::string KeyExtInput1 = "ext_input1";
inline const std::string KeyExtInput2 = "ext_input2";
inline const std::string KeyExtRelay1 = "ext_relay1";
inline const std::string KeyExtRelay2 = "ext_relay2";

// General actions (values of "action").
inline const std::string ActionCon = "con";
inline const std::string ActionConacc = "conacc";
inline const std::string ActionDcon = "dcon";
inline const std::string ActionSendUserInfo = "send_user_info";
inline const std::string ActionReboot = "reboot";
inline const std::string ActionShutdown = "shutdown";
inline const std::string ActionReinit = "reinit";
inline const std::string ActionSubscribe = "subscribe";
inline const std::string ActionUnsubscribe = "unsubscribe";
inline const std::string ActionCreate = "create";
inline const std::string ActionDelete = "delete";
inline const std::string ActionUpdate = "update";
inline const std::string ActionOpen = "open";
inline const std::string ActionLoad = "load";
inline const std::string ActionReset = "reset";
inline const std::string ActionDisplay = "display";
inline const std::string ActionSetTimezone = "set_timezone";

// The zone given with "set_timezone" and in the city list request.
inline const std::string KeyTimezoneParam = "timezone_param";

// Recorder, playback, project and file actions.
inline const std::string ActionRecordStart = "record_start";
inline const std::string ActionRecordStop = "record_stop";
inline const std::string ActionPlaybackStart = "playback_start";
inline const std::string ActionPlaybackStop = "playback_stop";
inline const std::string ActionPlaybackPause = "playback_pause";
inline const std::string ActionPlaybackUnpause = "playback_unpause";
inline const std::string ActionSetMark = "set_mark";
inline const std::string ActionSend = "send";
inline const std::string ActionSavePlaylist = "save_playlist";
inline const std::string ActionWavToData = "wav_to_data";
inline const std::string ActionProjectNew = "project_new";
inline const std::string ActionProjectList = "project_list";
inline const std::string ActionProjectBuildWav = "project_build_wav";
inline const std::string ActionProjectDeleteTrack = "project_delete_track";
inline const std::string ActionProjectGetSource = "project_get_source";
inline const std::string ActionProjectSetSource = "project_set_source";
inline const std::string ActionProjectActionAdd = "project_action_add";
inline const std::string ActionProjectActionRemove = "project_action_remove";
// Getter names start with "get_" while the project actions above start with "project_". Both
// orders occur, so a name cannot be derived from its group.
inline const std::string ActionGetProjectSize = "get_project_size";
inline const std::string ActionGetProjectPath = "get_project_path";
inline const std::string ActionGetFileSize = "get_file_size";
inline const std::string ActionGetRecordIndex = "get_record_index";
inline const std::string ActionGetRecordFolder = "get_record_folder";
inline const std::string ActionGetRecordFullpath = "get_record_fullpath";
inline const std::string ActionGetPlaybackFullpath = "get_playback_fullpath";
inline const std::string ActionDeleteRecordFile = "delete_record_file";
inline const std::string ActionDeleteRecordDir = "delete_record_dir";
inline const std::string ActionEmptyRecordDir = "empty_record_dir";
inline const std::string ActionRecordCopyTo = "record_copy_to";
inline const std::string ActionRecordCopyFrom = "record_copy_from";
inline const std::string ActionRecordFileCopyTo = "record_file_copy_to";
inline const std::string ActionGetFreespaceRecord = "get_freespace_record";
inline const std::string ActionGetFreespaceUsb = "get_freespace_usb";
inline const std::string ActionGetFreespaceSdcard = "get_freespace_sdcard";
// Each freespace query exists in a plain form and a "_p_" form for the same three places: record,
// usb and sdcard.
inline const std::string ActionGetFreespacePRecord = "get_freespace_p_record";
inline const std::string ActionGetFreespacePUsb = "get_freespace_p_usb";
inline const std::string ActionGetFreespacePSdcard = "get_freespace_p_sdcard";

// Keys of the recorder, playback, project and file actions.
inline const std::string KeyRecordMountPoint = "record_mount_point";
inline const std::string KeyRecordProject = "record_project";
inline const std::string KeyRecordUserFname = "record_user_fname";
inline const std::string KeyRecordIndex = "record_index";
// The word is "record_extention" exactly as written here. A received key matches only this
// spelling.
inline const std::string KeyRecordExtention = "record_extention";
inline const std::string KeyRecordFormat = "record_format";
inline const std::string KeyRecordSource = "record_source";
inline const std::string KeyGenericUri = "generic_uri";
inline const std::string KeyPlaybackMode = "playback_mode";
inline const std::string KeyChannel = "channel";
inline const std::string KeyStartMark = "start_mark";
inline const std::string KeyEndMark = "end_mark";
inline const std::string KeyProjectElement = "project_element";
inline const std::string KeyProjectChannel = "project_channel";
inline const std::string KeyProjectWavmap = "project_wavmap";
inline const std::string KeyProjectValueStart = "project_value_start";
inline const std::string KeyProjectValueEnd = "project_value_end";
inline const std::string KeyProjectValueHstart = "project_value_hstart";
inline const std::string KeyProjectValueHend = "project_value_hend";
inline const std::string KeyProjectElementTracks = "project_element_tracks";
inline const std::string KeyProjectSeparators = "project_separators";
inline const std::string KeyProjectElementMarks = "project_element_marks";

// Drive actions.
inline const std::string ActionFormatUsb = "format_usb";
// Format and repair exist for usb, sdcard and internal. Unmount exists here for usb and sdcard
// only.
inline const std::string ActionFormatSdcard = "format_sdcard";
inline const std::string ActionFormatInternal = "format_internal";
inline const std::string ActionRepairUsb = "repair_usb";
inline const std::string ActionRepairSdcard = "repair_sdcard";
inline const std::string ActionRepairInternal = "repair_internal";
inline const std::string ActionUnmountUsb = "unmount_usb";
inline const std::string ActionUnmountSdcard = "unmount_sdcard";

// Info and event names (values of "info_type" and "event_type", and names to subscribe to).
inline const std::string NotifyConfigInfo = "config info";
inline const std::string NotifyAoipConfig = "aoip_config";
// Some call names open with four digits and a hyphen. deviceErrorCode rejects them because the
// fourth character must be a hyphen: in "9900-call info" it is '0'. These names therefore never
// count as error texts.
inline const std::string NotifyCallInfo = "9900-call info";
inline const std::string NotifyCallProceeding = "0100-call proceeding";
// Unlike the numbered call names, "call ring" and "call auto redial" have no leading digits.
inline const std::string NotifyCallRing = "call ring";
inline const std::string NotifyCallReceived = "0600-call received";
inline const std::string NotifyCallActive = "1000-call active";
inline const std::string NotifyCallDisconnected = "1200-call disconnected";
inline const std::string NotifyCallReleased = "1900-call released";
inline const std::string NotifyCallLost = "1901-call lost";
inline const std::string NotifyCallError = "1902-call error";
inline const std::string NotifyCallAutoRedial = "call auto redial";
// The quality reports separate words with hyphens, the data names with spaces and most others with
// underscores. The separator is part of the text that must match.
inline const std::string NotifyTxQualityReport = "tx-quality-report";
inline const std::string NotifyRxQualityReport = "rx-quality-report";
inline const std::string NotifyDataConnected = "data connected";
inline const std::string NotifyDataDisconnected = "data disconnected";
inline const std::string NotifyDefaultNetwork = "default_network";
inline const std::string NotifySecondaryNetwork = "secondary_network";
inline const std::string NotifyDefaultCodec = "default_codec";
inline const std::string NotifyCodecChange = "codec_change";
inline const std::string NotifyDspStatus = "dsp_status";
inline const std::string NotifyRecStatus = "rec_status";
inline const std::string NotifyRelayIn = "relay_in";
inline const std::string NotifyRelayOut = "relay_out";
inline const std::string NotifySystemUpdate = "system_update";
// "rebooting" and "shuttingdown" have no separator, while "shutdown_request" has an underscore.
inline const std::string NotifyRebooting = "rebooting";
inline const std::string NotifyShuttingdown = "shuttingdown";
inline const std::string NotifyShutdownRequest = "shutdown_request";
inline const std::string NotifyUploadState = "upload_state";
inline const std::string NotifyUploadProgress = "upload_progress";
// Same text as ActionDisplay. Only its arrival as an info or event name rather than an action
// tells the two apart.
inline const std::string NotifyDisplay = "display";
inline const std::string NotifyBatteryLevel = "battery_level";
inline const std::string NotifyNetworkInfo = "network_info";
inline const std::string NotifyTimeStamp = "time_stamp";
inline const std::string NotifyAudioChangeset = "audio_changeset";
inline const std::string NotifyConfigChangeset = "config_changeset";
inline const std::string NotifySipRegistration = "sip_registration";
inline const std::string NotifySipRegistration2 = "sip_registration2";

// Device error texts: a three-digit number, a hyphen and a phrase; the number is the error's code.
inline const std::string ErrLocationUnavailable = "001-location unavailable";
// The digits before the hyphen must equal this text's number in kDeviceErrors. deviceErrorCode
// finds the table slot from those digits, so a text whose digits differ from its number is never
// recognised.
inline const std::string ErrNetworkUnreachable = "002-network unreachable";
inline const std::string ErrWrongFormat = "003-wrong format";
inline const std::string ErrInvalidFile = "004-invalid file";
inline const std::string ErrDestinationUnreachable = "005-destination unreachable";
inline const std::string ErrFileCorrupted = "006-file corrupted";
inline const std::string ErrWrongVersion = "007-wrong version";
inline const std::string ErrWrongUnit = "008-wrong unit";
inline const std::string ErrSdcardMissing = "009-sdcard missing";
inline const std::string ErrSimMissing = "010-sim missing";
inline const std::string ErrSimLocked = "011-sim locked";
inline const std::string ErrNoGpsFix = "012-no gps fix";
inline const std::string ErrNotAttached = "013-not attached";
inline const std::string ErrPppTimeout = "014-ppp timeout";
inline const std::string ErrNotAllowed = "015-not allowed";
inline const std::string ErrNoSignal = "016-no signal";
inline const std::string ErrSimBusy = "017-sim busy";
// The phrase itself contains a hyphen. Only the fourth character is checked as the separator, so
// later hyphens do not matter.
inline const std::string ErrPhSimPin = "018-ph-sim pin";
inline const std::string ErrPhFsimPin = "019-ph-fsim pin";
inline const std::string ErrPhFsimPuk = "020-ph-fsim puk";
inline const std::string ErrPhNetPin = "021-ph-net pin";
inline const std::string ErrPhNetPuk = "022-ph-net puk";
inline const std::string ErrPhNetsubPin = "023-ph-netsub pin";
inline const std::string ErrPhNetsubPuk = "024-ph-netsub puk";
inline const std::string ErrPhSpPin = "025-ph-sp pin";
inline const std::string ErrPhSpPuk = "026-ph-sp puk";
inline const std::string ErrPhCorpPin = "027-ph-corp pin";
inline const std::string ErrPhCorpPuk = "028-ph-corp puk";
// Example: "100-wrong password" parses to 100. Slot 99 holds this string, the comparison succeeds
// and deviceErrorCode returns 100.
inline const std::string ErrWrongPassword = "100-wrong password";
inline const std::string ErrParameterNotSet = "101-parameter not set";
inline const std::string ErrUnknownParameter = "102-unknown parameter";
inline const std::string ErrParameterSetError = "103-parameter set error";
inline const std::string ErrMandatoryParameterMissing = "104-mandatory parameter missing";
inline const std::string ErrInvalidValue = "105-invalid value";
inline const std::string ErrInvalidId = "106-invalid id";
inline const std::string ErrNoSpaceLeft = "107-no space left";
inline const std::string ErrInvalidConfig = "108-invalid config";
inline const std::string ErrNotSupported = "109-not supported";
inline const std::string ErrNotAvailable = "110-not available";
inline const std::string ErrFilenameAlreadyExists = "111-filename already exists";
inline const std::string ErrFileNotFound = "112-file not found";
inline const std::string ErrUnknownDestination = "113-unknown destination";
inline const std::string ErrUnimplemented = "114-unimplemented";
inline const std::string ErrResourceBusy = "115-resource busy";
inline const std::string ErrInvalidState = "116-invalid state";
inline const std::string ErrTimeout = "117-timeout";
inline const std::string ErrResourceUnavailable = "118-resource unavailable";
inline const std::string ErrRemoteAddressMissing = "119-remote address missing";
inline const std::string ErrNoConnection = "120-no connection";
inline const std::string ErrNoIncomingCallPending = "121-no incoming call pending";
inline const std::string ErrPinRequired = "122-pin required";
inline const std::string ErrNotRegistered = "123-not registered";
inline const std::string ErrPukRequired = "124-puk required";
inline const std::string ErrPin2Required = "125-pin2 required";
inline const std::string ErrPuk2Required = "126-puk2 required";
inline const std::string ErrConnectionActive = "127-connection active";
inline const std::string ErrLoopControlActive = "128-loop control active";
inline const std::string ErrMobileDataServiceOff = "129-mobile data service off";
inline const std::string ErrMobileDataServiceFailure = "130-mobile data service failure";
inline const std::string ErrMobileDataServiceProcessing = "131-mobile data service processing";
inline const std::string ErrUsbHostConnected = "132-usb host connected";
// "4G" and the "OS" of 203 are the only upper-case letters among the error phrases. Case counts,
// so "133-not available on 4g" gives 200.
inline const std::string ErrNotAvailableOn4G = "133-not available on 4G";
inline const std::string ErrNoCable = "134-no cable";
inline const std::string ErrWifiOff = "135-wifi off";
inline const std::string ErrWifiFailure = "136-wifi failure";
// The trailing dots are part of the text. Without them, a received text would not equal this entry
// and would give 200.
inline const std::string ErrWifiConnecting = "137-wifi connecting...";
inline const std::string ErrAccountNotAccepted = "138-account not accepted";
inline const std::string ErrIncompatibleWithSip1 = "139-incompatible with sip1";
inline const std::string ErrInconsistantWithSip2 = "140-inconsistant with sip2";
// The phrase mixes an underscore and a space, and both must be kept exactly for a match.
inline const std::string ErrSip1NotConfigured = "141-sip1_not configured";
// Fills every unnumbered slot of the error table, so deviceErrorString returns it for gaps, for 0
// and for numbers above 204. deviceErrorCode maps it to 200 by the address test, the same result
// as for unrecognised text.
inline const std::string ErrUnknownError = "200-unknown error";
// Numbers 201-204 lie above 200 but within kTableSize, so they are looked up in the same table.
inline const std::string ErrHardwareError = "201-hardware error";
inline const std::string ErrFileSystemError = "202-file system error";
inline const std::string ErrOSError = "203-OS error";
// Its number equals kTableSize. A text numbered above 204 also needs the table size raised, or the
// fill loop would index past the array's end.
inline const std::string ErrUnknownCommand = "204-unknown command";
} // namespace Rpc

// The device error text numbered n: the text of its own for 1-28, 100-141 and
// 201-204, "200-unknown error" for every other number, 0 and anything above 204
// included.
const std::string& deviceErrorString(unsigned int number);

// The number of the device error text equal to text (case and spaces count);
// 200 for every other text, the empty text and "200-unknown error" included.
int deviceErrorCode(const std::string& text);

// True when text is exactly one of the 75 device error texts, "200-unknown
// error" included. A device that refuses a key sends one of these in place of
// its value, so this (not deviceErrorCode != 200) tells refusals from values.
bool isDeviceErrorText(const std::string& text);
