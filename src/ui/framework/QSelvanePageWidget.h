#pragma once

#include <QWidget>

class QFrame;
class QVBoxLayout;

// The base of every page in the device window's page stack. A page builds its
// widgets inside contentFrame, by absolute geometry or a layout of its own.
//
// A page builds its contents in buildContents, which its constructor starts
// through initContents. The device window shows one page at a time and makes
// all of them at its start: it makes them while a DeferContents lives, and
// such a page builds its contents only when it is first shown or first
// reached. Every way into the contents of a page that may wait (its public
// functions, the slots that hear the models) passes through ensureContents
// first, so a page that was never shown behaves as one built at once.
class QSelvanePageWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvanePageWidget)

public:
    explicit QSelvanePageWidget(QWidget* parent = nullptr);
    ~QSelvanePageWidget() override;

    // While one lives, the pages made wait with their contents.
    class DeferContents
    {
    public:
        DeferContents();
        ~DeferContents();
        DeferContents(const DeferContents&) = delete;
        DeferContents& operator=(const DeferContents&) = delete;

    private:
        const bool m_previous;
    };

    // Builds the contents now when they still wait.
    void ensureContents() const;
    bool contentsBuilt() const { return !waiting; }

    void setVisible(bool visible) override;

    QVBoxLayout* pageLayout = nullptr;
    QFrame* contentFrame = nullptr;

protected:
    // The constructor of the most derived page calls this where it builds its
    // contents: builds them now, or leaves them waiting while a DeferContents
    // lives.
    void initContents();
    // The page's widgets; runs once. A page that may wait builds here every
    // child it has and sets them up as its constructor did.
    virtual void buildContents();

private:
    bool waiting = false;
};
