/*
 * Routes the screen's file and colour dialogs through a replaceable service. A process-wide shared
 * pointer holds whatever service was installed, and while it is empty a function-local
 * QtCommonDialogs answers with Qt's own dialogs. ShowCommonDialog turns an empty file name into an
 * empty QVariant, so callers test one value for cancel. qtFileFilter rewrites the pipe-separated
 * description and pattern filter into Qt's ";;" form.
 */
#include "ui/person_working_pattern/common_dialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

namespace osp::ui {
namespace {

class QtCommonDialogs : public CommonDialogService {
public:
    QString openFileName(QWidget* parent, const QString& filter, const QString& title) override
    {
        return QFileDialog::getOpenFileName(parent, title, QString(), qtFileFilter(filter));
    }
    QString saveFileName(QWidget* parent, const QString& filter, const QString& title) override
    {
        return QFileDialog::getSaveFileName(parent, title, QString(), qtFileFilter(filter));
    }
    QVariant colour(QWidget* parent) override
    {
        const QColor c = QColorDialog::getColor(Qt::white, parent);
        if (!c.isValid())
            return QVariant();
        // Red goes in the low byte, green in the next and blue in the third: pure red (255,0,0)
        // gives 255 and pure blue gives 0xFF0000.
        return QVariant(qint32(c.red() | (c.green() << 8) | (c.blue() << 16)));
    }
};

std::shared_ptr<CommonDialogService>& installed()
{
    static std::shared_ptr<CommonDialogService> service;
    return service;
}

} // namespace

void setCommonDialogService(std::shared_ptr<CommonDialogService> service) { installed() = std::move(service); }

CommonDialogService& commonDialogService()
{
    static QtCommonDialogs qtDialogs;
    // The installed pointer is checked on every call, so installing or clearing a service takes
    // effect at the next dialog.
    return installed() ? *installed() : qtDialogs;
}

QVariant ShowCommonDialog(QWidget* parent, DialogShowStyle style, const QString& filter, const QString& title)
{
    switch (style) {
    case DialogShowStyle::m_ShowOpen: {
        const QString file = commonDialogService().openFileName(parent, filter, title);
        return file.isEmpty() ? QVariant() : QVariant(file);
    }
    case DialogShowStyle::m_ShowSave: {
        const QString file = commonDialogService().saveFileName(parent, filter, title);
        return file.isEmpty() ? QVariant() : QVariant(file);
    }
    case DialogShowStyle::m_ShowColor:
        return commonDialogService().colour(parent);
    case DialogShowStyle::m_ShowFont:
        // The service has no font dialog, so this falls through to the empty value below.
        break;
    }
    return QVariant();
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Each description already names its pattern; an odd part left over is a pattern without one.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    // Example: "A (*.a)|*.a|*.b" splits into three parts. The loop keeps "A (*.a)" and the odd
    // "*.b" is appended, giving "A (*.a);;*.b". A trailing "|" leaves an empty last part, which is
    // dropped.
    if (parts.size() % 2 == 1 && !parts.last().isEmpty())
        out << parts.last();
    return out.join(QStringLiteral(";;"));
}

} // namespace osp::ui
