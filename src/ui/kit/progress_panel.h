#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace osp::ui {

// A progress panel: a caption and a bar of percent done, shown in place of the
// navigator while long work runs.
class ProgressPanel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent = nullptr);

    int percent() const;
    QString caption() const;
    // Percent is held to 0..100.
    void setProgress(int percent, const QString& caption);
    void setPercent(int percent);
    void setCaption(const QString& caption);
    void reset();

    QProgressBar* bar() const { return bar_; }

private:
    QLabel* caption_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

} // namespace osp::ui
