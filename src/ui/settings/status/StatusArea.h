#pragma once

#include "SettingsArea.h"

#include <QString>

class QSelvaneMenuItems;
class TComAudioConnection;

// The Status menu (6) and what it opens: audio connections (243) and their
// statistics (254, 255), the AoIP controller (263), the mobile interfaces
// (273..276) and the battery (286).
class StatusArea : public SettingsArea
{
public:
    explicit StatusArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

    // Rows of the status menus.
    // Named apart from the row ids that other areas keep in their own sources:
    // inside the page's members a class-scope name would hide a file's own.
    enum StatusRow : int
    {
        RowStatusMode = 240,
        RowStatusCodec1 = 241,
        RowStatusCodec2 = 242,
        RowAudioConnections = MenuAudioConnections,
        RowCallState = 246,
        RowCallNetwork = 247,
        RowCallRemote = 248,
        RowCallQuality = 249,
        RowCallTransmission = 250,
        RowCallReception = 251,
        RowCallStatistics = 252,
        RowLatestStatistics = 253,
        RowTxDuration = 256,
        RowTxPackets = 257,
        RowTxJitter = 258,
        RowRxDuration = 259,
        RowRxPackets = 260,
        RowRxJitter = 261,
        RowRxBuffer = 262,
        RowAoIPStatus = 263,
        RowDefaultProtocol = 264,
        RowSipUser1 = 265,
        RowSipUser2 = 266,
        RowPublicAddress = 267,
        RowNatType = 268,
        RowLanStatus0 = 269,
        RowMobileStatus0 = 273,
        RowStatusOperator = 277,
        RowRadioTechnology = 278,
        RowSignalStrength = 279,
        RowStatusDataService = 280,
        RowWifiStatus0 = 281,
        RowRemoteAccessStatus = 285,
        RowBattery = 286,
        RowSerialNumber = 295,
        RowStatusFirmwareVersion = 296,
        RowAoIPVersion = 297,
        RowSoftwareBuild = 298
    };
    // The group index (second key) of connection 1's and 2's rows in menu 243.
    static constexpr int Connection1Group = 244;
    static constexpr int Connection2Group = 245;
    static constexpr int MenuAoIPStatus = 263;
    static constexpr int MenuMobileStatus0 = 273;
    static constexpr int MenuMobileStatus3 = 276;
    static constexpr int MenuBattery = 286;
    // Display texts of interface values; "Unknown" (or the listed default)
    // for a value of no known meaning.
    static QString lanModeText(int mode);
    static QString linkModeText(int linkMode);
    static QString aoipProtocolText(int audioMode);
    static QString natTypeText(int natType);
    static QString radioTechnologyText(int technology);
    static QString mobileConnectionStateText(int state);
    static QString wifiConnectionStateText(int state);

private:
    bool buildStatusMenu();
    void updateStatusMenu(QSelvaneMenuItems* items);
    void updateLanStatusEntry(QSelvaneMenuItems* items, int rowId);
    void updateWifiStatusEntry(QSelvaneMenuItems* items, int rowId);
    bool buildAudioConnectionsMenu();
    void updateAudioConnectionEntries(QSelvaneMenuItems* items, int codec);
    void updateAudioConnectionStatus(QSelvaneMenuItems* items, TComAudioConnection* connection);
    bool buildStatisticsMenu(int menuId);
    void updateStatisticsMenu(QSelvaneMenuItems* items);
    bool buildAoIPStatusMenu();
    void updateAoIPStatusMenu(QSelvaneMenuItems* items);
    bool buildMobileStatusMenu(int menuId);
    void updateMobileStatusEntries(QSelvaneMenuItems* items, int id);
    bool buildBatteryMenu();
};
