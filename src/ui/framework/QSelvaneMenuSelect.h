#pragma once

#include "QSelvanePopup.h"
#include "QSelvaneSlideWidget.h"

class QLabel;
class QSelvaneButton;
class QSelvaneMenuItem;
class QSelvaneMenuSelectable;

// The choice popup of the menus and call pages: a 600 x 450 panel with an
// optional title, a touch-scrolled list of rows of which at most one is
// current (the check mark moves with each tap), and Cancel and OK. OK with a
// current row sets result 0; after popupClosed() the caller reads current()
// (its id and the text of its label).
class QSelvaneMenuSelect : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMenuSelect)

public:
    // The list: a tap anywhere on a row makes it current.
    class QMySelvaneSlideWidget : public QSelvaneSlideWidget
    {
    public:
        using QSelvaneSlideWidget::QSelvaneSlideWidget;
        ~QMySelvaneSlideWidget() override;

    protected:
        void childClicked(QWidget* child) override;
    };

    explicit QSelvaneMenuSelect(QWidget* parent = nullptr);
    ~QSelvaneMenuSelect() override;

    // Shown only when not empty.
    void setTitle(const QString& title);
    // Appends a row that belongs to no popup yet; others are left alone.
    void addSelectable(QSelvaneMenuSelectable* row);
    // Appends a row for each choice of a menu row, in order; the row's
    // current choice becomes current.
    void addChoices(const QSelvaneMenuItem& row);
    // Unchecks the current row and checks this one when it is a row of this
    // popup; otherwise the current row stays current, though unchecked.
    void setCurrent(QSelvaneMenuSelectable* row);
    // The first row, in list order, with that id; null if none.
    QSelvaneMenuSelectable* findSelectable(int id) const;

    QSelvaneMenuSelectable* current() const { return m_current; }

    QMySelvaneSlideWidget* list = nullptr;
    QLabel* titleLabel = nullptr;
    QSelvaneButton* cancelButton = nullptr;
    QSelvaneButton* okButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void okClicked();
    void cancelClicked();

private:
    QSelvaneButton* makeButton(const QString& text, const QPalette& colours);

    QSelvaneMenuSelectable* m_current = nullptr;
    bool m_shown = false;
};
