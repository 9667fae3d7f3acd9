#pragma once
// One strip's scenes for the scene library panel: the records in the order
// the panel gives, with the flags their cards show. The panel's model
// (SceneLibraryModel) fills it again when the library or the theme changes
// and tells it when the applied or applying scene changes.

#include <QAbstractListModel>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halcyonite::ui {

class SceneListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SceneLibraryModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { SceneIdRole = Qt::UserRole + 1, NameRole, PreviewUrlRole, IsAppliedRole, IsApplyingRole };

    struct Row {
        QString sceneId;
        QString name;
        QUrl previewUrl;
        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit SceneListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int count() const { return static_cast<int>(rows_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Resets only when the rows differ, so cards on screen are kept.
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }
    void setMarks(const QString& appliedID, const QString& applyingID);

signals:
    void countChanged();

private:
    std::vector<Row> rows_;
    QString appliedID_;
    QString applyingID_;
};

} // namespace halcyonite::ui
