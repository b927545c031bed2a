#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The device's time zone as the Miscellaneous menu shows it: the regions and
// the cities of one region as the device lists them, the zone the operator
// chose, and that zone kept in the UI's own record on the device, from which
// the next menu reads it back. A zone is one city item of the device, such as
// "Europe/Paris"; its region is the part before the first "/". "UTC" is a
// zone without a city part.
//
// One list serves both lists: loading the cities replaces the regions and
// the other way round. Texts travel to and from the device as UTF-8.
//
// A QObject only so that the settings page can own it as a child.
class TimezoneList : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TimezoneList)

public:
    static constexpr int RequestTimeoutMs = 5000;
    static constexpr int RecordTimeoutMs = 10000;

    explicit TimezoneList(QObject* parent = nullptr);
    ~TimezoneList() override;

    // The region of a zone: the text before the first "/", the whole text
    // when it has none.
    static QString regionOf(const QString& zone);

    // Current zone and region from the UI's record.
    void loadCurrentZone();
    // The zone kept in the UI's record; "UTC/UTC" when it cannot be read or
    // is empty.
    QString readZone();
    // Keeps the zone in the UI's record; false when the device did not take it.
    bool writeZone(const QString& zone);
    // The device's regions; empty when the request failed or was refused.
    const QStringList& loadRegions();
    // The cities of a region; "UTC" lists itself without asking the device.
    // A failed request leaves one empty item.
    const QStringList& loadCities(const QString& region);
    // Sets the device's time zone; false when the device did not answer "OK".
    bool applyZone(const QString& zone);

    const QStringList& entries() const { return m_entries; }
    QString currentRegion() const { return m_region; }
    QString currentZone() const { return m_zone; }
    void setCurrentRegion(const QString& region) { m_region = region; }
    void setCurrentZone(const QString& zone) { m_zone = zone; }

private:
    QStringList m_entries;
    QString m_region;
    QString m_zone;
};
