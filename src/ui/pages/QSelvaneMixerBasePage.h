#pragma once

#include "QSelvane.h"
#include "QSelvanePageWidget.h"

#include <QColor>
#include <QRect>

#include <map>

class QLabel;
class QSelvaneButton;
class QSelvaneMatrixNode;

// The common frame of the six mixer pages (pages 6 to 12): the home button in
// the bottom right corner, the signal with which a page asks the device
// window for another page, the navigation slots the pages' buttons lead to,
// and the guard that keeps a page from reacting to what it causes itself.
// Never built on its own.
class QSelvaneMixerBasePage : public QSelvanePageWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMixerBasePage)

public:
    ~QSelvaneMixerBasePage() override;

    // True while a mixer page is the page its window shows: the page stack
    // hides every page but the current one.
    bool mixerPageCurrent() const;

signals:
    void pageActivated(QSelvane::Page page);

protected slots:
    void homeButtonClicked();
    void mixerInputClicked();
    void mixerOutput1Clicked();
    void mixerOutput2Clicked();
    // Leads where headphonePage() says.
    void headphoneClicked();

protected:
    explicit QSelvaneMixerBasePage(QWidget* parent = nullptr);
    // The home button; a page builds its own contents after it.
    void buildContents() override;

    // Sets updating for its lifetime; the earlier value comes back after.
    class Updating
    {
    public:
        explicit Updating(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
        ~Updating() { m_flag = m_previous; }
        Updating(const Updating&) = delete;
        Updating& operator=(const Updating&) = delete;

    private:
        bool& m_flag;
        const bool m_previous;
    };

    // How a navigation button shows the page it leads to.
    enum class NavLook
    {
        Normal,  // white caption
        Current, // the page itself: blue caption, no connection
        Disabled // grey caption, button disabled
    };

    struct Navigation
    {
        QSelvaneButton* button;
        QLabel* caption; // null for a button without caption
    };

    static QColor currentColour() { return QColor(102, 153, 255); }
    static QColor greyColour() { return QColor(127, 127, 127); }

    // A copy of the page font at the mixer pages' text size (26 pixels), or
    // at another size.
    QFont pageFont(int pixels = 26) const;
    // A square-cornered button with a 1-pixel outline and no fill, on parent
    // (the content frame when null).
    QSelvaneButton* addButton(const QRect& geometry, const QString& icon,
                              const QColor& textColour = Qt::black, QWidget* parent = nullptr);
    // A centred caption on the content frame; the page's text colour when
    // colour is invalid.
    QLabel* addLabel(const QRect& geometry, const QString& text, int pixels = 26,
                     Qt::Alignment alignment = Qt::AlignCenter, const QColor& colour = QColor(),
                     QWidget* parent = nullptr);
    // A navigation button at x on the row at y 548, with its caption below
    // it (none when caption is empty).
    Navigation addNavigation(int x, const QString& icon, const QString& caption, NavLook look);
    // The navigation to the AES67 output page: grey and disabled until the
    // device reports the AES67 module.
    static void showAes67Navigation(const Navigation& navigation, bool available);
    // The "Radio" switch of the headphone pages: on for the selection mode,
    // off for the full mixes. Set to the mode a tap asks for at once (painted
    // before the request waits), then to the mode the device keeps.
    static void showRadioMode(QSelvaneButton* radio, bool headphoneMixer);
    // Sends the headphone mode of a tap on the switch; false when the device
    // refused it, and the switch then shows the device's mode again.
    static bool requestRadioMode(QSelvaneButton* radio, bool headphoneMixer);
    // Where the headphone navigation leads: the first headphone mixer page
    // while the headphone pairs are in full-mix mode, else the monitoring
    // page.
    static QSelvane::Page headphonePage();

    // The item of a page's table by its input or output; null when there is
    // none.
    template <class Item> static Item* itemAt(const std::map<int, Item*>& items, int key)
    {
        const auto found = items.find(key);
        return found == items.end() ? nullptr : found->second;
    }
    // Sets shown (when there is one) to the routing model's node of input and
    // output, as updating: the page does not send back what it shows.
    void showModelNode(QSelvaneMatrixNode* shown, int input, int output);
    // The node whose click the operator made (sender), after asking the
    // routing model for its new state; null while updating or for another
    // sender, and nothing is asked then.
    QSelvaneMatrixNode* applyNodeClick(QObject* sender, bool checked);

    // Set while the page writes model values into its controls or applies
    // one of its own actions; the page's slots return at once while it is.
    bool updating = false;
    QSelvaneButton* homeButton = nullptr;
};
