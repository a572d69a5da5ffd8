#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace osp::ui {

// A latching button: a click latches it down, the next click lets it up. A small
// check box at its right edge shows and sets the same state. Without a caption it
// is drawn flat whatever its state (a colour swatch), though its value still
// toggles.
class StayDownButton : public QWidget {
    Q_OBJECT
public:
    // The face's look: inset while down, raised while up, flat without a caption.
    enum Appearance { Flat = 0, Raised = 4, Inset = 5 };

    explicit StayDownButton(QWidget* parent = nullptr);
    explicit StayDownButton(const QString& caption, QWidget* parent = nullptr);

    bool Value() const { return value_; }
    // Latches or releases without announcing a click.
    void setValue(bool value);
    QString Caption() const;
    void setCaption(const QString& caption);
    bool CheckBoxVisible() const { return checkBoxVisible_; }
    void setCheckBoxVisible(bool visible);
    QColor BackColor() const;
    void setBackColor(const QColor& colour);
    QColor ForeColor() const;
    void setForeColor(const QColor& colour);

    Appearance appearance() const { return appearance_; }
    QFrame* face() const { return face_; }
    QCheckBox* checkBox() const { return checkBox_; }

    // The properties as the form keeps them, and back (the latched state is not
    // restored: a loaded button starts up).
    QVariantMap saveProperties() const;
    void loadProperties(const QVariantMap& properties);

    QSize sizeHint() const override;

Q_SIGNALS:
    // After each toggle by the user (face or check box).
    void clicked();
    void propertyChanged(const QString& name);
    void keyDown(int keyCode, int shift);
    void keyPress(int keyAscii);
    void keyUp(int keyCode, int shift);
    void mouseDown(int button, int shift, int x, int y);
    void mouseMove(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLook();
    void changed(const QString& name);

    bool value_ = false;
    QColor backColor_;
    bool checkBoxVisible_ = true;
    Appearance appearance_ = Raised;
    QFrame* face_ = nullptr;
    QLabel* caption_ = nullptr;
    QCheckBox* checkBox_ = nullptr;
};

using LatchingButton = StayDownButton;

} // namespace osp::ui
