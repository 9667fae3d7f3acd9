// Qt's own checker of the item-model contract, attached to a model for the
// life of a test: every reset, insert, move, removal and change the test
// causes is checked as it happens (rows counted before and after, indexes
// valid, signals paired). A broken contract stops the test at once, where
// a view would only misdraw.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>

namespace halcyonite::test {

inline void checkModelContract(QAbstractItemModel* model)
{
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
}

} // namespace halcyonite::test
