#pragma once

#include <QLabel>
#include <QMouseEvent>

// A label or picture that acts on a left click, for the window's links. A
// double-click opens its link once, not twice.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QLabel::mousePressEvent(event);
        if (event->button() == Qt::LeftButton)
            pressed_ = true;
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The second press of a double-click is no click of its own.
        QLabel::mouseDoubleClickEvent(event);
        pressed_ = false;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        const bool wasPressed = pressed_;
        pressed_ = false;
        if (wasPressed && rect().contains(event->position().toPoint()))
            emit clicked();
    }

private:
    bool pressed_ = false;
};
