#pragma once

#include "QSelvaneSoftkey.h"
#include "TComRpcHelper.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <string>

class RpcParams;
class TComDevice;
namespace zel {
class CCom;
}

// The application's copy of the device's ten soft-key assignments: read after
// login (load), kept up to date from the device's configuration change sets
// (handleInfo), and written back key by key when the user changes one. It
// also offers the names and the choices of categories, functions and
// behaviours that a key may take, which depend on the key, the device's
// options, its docked state and its firmware version.
//
// Values that come from the device go through the same key operations as a
// user's change, so they are checked by the same rules, but they are never
// written back.
class QSelvaneSoftkeys : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSoftkeys)

public:
    static constexpr int KeyCount = 10;
    static constexpr int RequestTimeoutMs = 5000;

    // The process-wide model, on the process-wide facade and device model.
    static QSelvaneSoftkeys* instance();
    // Record index of instance(); any index outside 0..9 gives record 0.
    static QSelvaneSoftkey* softkey(int index);

    // A model of its own: requests go through com; device tells the options
    // and the docked state (null: none and not docked).
    QSelvaneSoftkeys(zel::CCom* com, TComDevice* device, QObject* parent = nullptr);
    ~QSelvaneSoftkeys() override;

    // Record index of this model; any index outside 0..9 gives record 0.
    QSelvaneSoftkey* key(int index);

    // Names (QSelvaneSoftkeys_Tables.cpp). "None" / "Not Applicable" for
    // values without a name. functionName shows the docked names of Talk to
    // Speaker while the process-wide device is docked.
    static QString categoryName(int category);
    static QString functionName(int category, int function);
    static QString behaviorName(int behavior);
    // index + 256 * index within the category's range, else index + 0xFF00
    // (the low byte is always the index).
    static int functionCode(int category, int function);
    // The one behaviour that goes with a category.
    static int categoryBehavior(int category);

    // Choices for one key: value -> name, in ascending order.
    static QMap<int, QString> categoryMap(QSelvaneSoftkey* key);
    // Keyed by function code (withCodes) or index. For the talk categories it
    // also narrows the key's functionMask to what the key allows.
    static QMap<int, QString> functionMap(QSelvaneSoftkey* key, int category, bool withCodes);
    static QMap<int, QString> behaviorMap(QSelvaneSoftkey* key, int category);

    // Subscribes to the change sets and reads the ten keys; the keys change
    // only when all ten values arrived (true then).
    bool load();
    // A configuration change set ("config_changeset"): applies its soft keys.
    void handleInfo(const RpcParams& info);

    // True while a value from the device is being applied.
    bool isLoading() const { return m_loading; }
    bool deviceDocked() const;
    int deviceOptions() const;

signals:
    void softKeyCategoryChanging(QSelvaneSoftkey* softKey, QSelvaneSoftkey::Category category);
    void softKeyFunctionChanging(QSelvaneSoftkey* softKey, QSelvaneSoftkey::Function function);
    void softKeyFunctionChanged(QSelvaneSoftkey* softKey);
    void softKeyBehaviorChanged(QSelvaneSoftkey* softKey);

private:
    friend class QSelvaneSoftkey;

    void applyDeviceValue(const std::string& name, const std::string& value);

    bool m_loading = false;
    TComRpcHelper m_rpc;
    TComDevice* m_device;
    QSelvaneSoftkey m_keys[KeyCount];
    QSelvaneSoftkey* m_table[KeyCount];
};
