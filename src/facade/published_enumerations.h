#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace osp {

// The enumerations the component publishes to hosts (plan properties, half-day
// settings, CreateAbsencePlan's answer), by name with their members in
// declaration order, for a host that reads or writes them as text.
struct PublishedEnumeration {
    QString name;
    QList<QPair<QString, qint32>> members;
};

const QList<PublishedEnumeration>& publishedEnumerations();

} // namespace osp
