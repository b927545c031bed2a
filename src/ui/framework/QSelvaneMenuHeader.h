#pragma once

#include <QLabel>
#include <QWidget>

class QHBoxLayout;
class QSelvaneMenuWidget;

// The header above a menu's pages: a back arrow, the breadcrumb title, an
// apply mark shown while there are unapplied changes (the title turns red
// then) and a refresh button for pages that can be read again. A release on
// one of the three images calls back(), apply() or refresh() of the menu.
class QSelvaneMenuHeader : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMenuHeader)

public:
    // One of the header's images; a release on it is a tap.
    class QMyLabel : public QLabel
    {
    public:
        explicit QMyLabel(QSelvaneMenuHeader* header);
        ~QMyLabel() override;

        QSelvaneMenuHeader* const header;

    protected:
        void mouseReleaseEvent(QMouseEvent* event) override;
    };

    // The parent is the menu widget; it becomes `menu`.
    explicit QSelvaneMenuHeader(QWidget* parent);
    ~QSelvaneMenuHeader() override;

    // Each does nothing when the state is unchanged.
    void setModified(bool modified);
    void setRefreshVisible(bool visible);
    // Not stored; the title keeps a 10-pixel gap from the column's line
    // while the arrow is hidden.
    void setBackVisible(bool visible);

    bool modified() const { return m_modified; }
    bool refreshVisible() const { return m_refreshVisible; }

    QSelvaneMenuWidget* const menu;
    QHBoxLayout* headerLayout = nullptr;
    QMyLabel* backButton = nullptr;
    QLabel* titleLabel = nullptr;
    QMyLabel* applyButton = nullptr;
    QMyLabel* refreshButton = nullptr;

private:
    bool m_modified = false;
    bool m_refreshVisible = false;
};
