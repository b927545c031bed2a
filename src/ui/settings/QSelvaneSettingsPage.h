#pragma once

#include "QSelvaneMenuWidget.h"

#include <QString>

#include <string>

class QShowEvent;
class RpcParams;
class TComAudioConnection;

// The settings page of the device UI (page 16 of the device window): a menu
// screen whose top entries lead to the Network, Coding, Audio, Book, Tools
// and Status menus. The device window opens it at a given menu with
// selectEntryById or openPath and, after a login, has it read the device's
// access-level passwords, against which the login page checks what the
// operator types.
//
// The menus themselves are added area by area, each in a source of its own
// (QSelvaneSettingsPage_<Area>.cpp). Until an area is there, opening it
// answers false and the window stays where it was; the notification hooks
// have nothing to refresh.
class QSelvaneSettingsPage : public QSelvaneMenuWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSettingsPage)

public:
    // Top entry ids.
    enum TopEntry : int
    {
        EntryExit = 0,
        EntryNetwork = 1,
        EntryCoding = 2,
        EntryAudio = 3,
        EntryBook = 4,
        EntryTools = 5,
        EntryStatus = 6
    };

    explicit QSelvaneSettingsPage(QWidget* parent = nullptr);
    ~QSelvaneSettingsPage() override;

    // Both bring the top menu's locks in line with the current access level
    // first, so a level changed elsewhere (a login) holds at once.
    bool selectEntryById(int entryId, int target) override;
    bool openPath(QList<int> path) override;
    // Records the top entry it opens (1..6) in lastTopEntry.
    bool selectEntry(QSelvaneMenuEntry* entry) override;

    // The Audio entry is locked at the Operator level.
    void updateTopMenuAccess();

    // ---- Access-level passwords (QSelvaneSettingsPage_Passwords.cpp) ----
    // Reads the three password records of the UI's store on the device into
    // the cache; false, with the cache as it was, when the read fails.
    bool readPasswords();
    // The cached password of level 2 (administrator), 1 (expert) or any other
    // value (operator); empty when the level needs none.
    const QString& password(int level) const;
    // True from a successful read until the connection state next changes:
    // only then does the cache say what the connected device keeps.
    bool passwordsKnown() const { return m_passwordsKnown; }
    // Change one level's password; with write the device's record is written
    // first and the cache changes only when the device took it. An unchanged
    // value sends nothing.
    bool setAdministratorPassword(const QString& password, bool write);
    bool setExpertPassword(const QString& password, bool write);
    bool setOperatorPassword(const QString& password, bool write);

    // ---- Hooks the device window calls ----
    void processInfoMessage(const RpcParams& info);
    void processEventMessage(const RpcParams& event);
    void audioCallStatusChanged(TComAudioConnection* connection);
    void audioCallStatisticChanged(TComAudioConnection* connection);
    // The device's own activities; nothing to do here.
    void activityStarted();
    void activityEnded();
    void audioConnectionStateChanged(TComAudioConnection* connection);

    // The top entry (1..6) last opened; -1 before any.
    int lastTopEntry = -1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool setPassword(QString& cached, const std::string& key, const QString& password, bool write);
    // A connection state change: the cache may describe another device.
    void forgetPasswords();

    QString m_administratorPassword;
    QString m_expertPassword;
    QString m_operatorPassword;
    bool m_passwordsKnown = false;
};
