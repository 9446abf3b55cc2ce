#pragma once

#include <QStringList>
#include <QVariant>

// A list of texts as the settings store hands it back: an INI file returns a one-item list as
// plain text and an empty one as nothing.
inline QStringList storedTextList(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QStringList: return value.toStringList();
    case QMetaType::QString: return {value.toString()};
    case QMetaType::QVariantList: {
        QStringList out;
        for (const QVariant& v : value.toList())
            if (v.typeId() == QMetaType::QString) out << v.toString();
        return out;
    }
    default: return {};
    }
}
