#pragma once

#include <QLabel>

// A label that shows its text as stars, one per character: the value of a
// password or PIN row. The text itself is never drawn.
class QPwdLabel : public QLabel
{
public:
    using QLabel::QLabel;
    ~QPwdLabel() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
