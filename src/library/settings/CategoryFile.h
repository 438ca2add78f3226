#pragma once

#include <QString>
#include <QStringList>

// The category file "配置.ini": one section per category, in category order, each holding the key
// "项目文本" with the category's item text (seven blanks, the name, seven blanks) as both the section
// name and the value. A category's number is its position in the file, from 1.
namespace CategoryFile {

QString padded(const QString& name);

// The item texts of the categories, in file order; empty when there is no file.
QStringList load(const QString& file);

// Rewrites the whole file atomically, unless it holds these categories already (read as load()
// reads them); with no categories the file is removed.
bool save(const QString& file, const QStringList& itemTexts, QString* error = nullptr);

} // namespace CategoryFile
