/*
 * Converts between the category enum and its raw text by scanning the feedbackCategories table row
 * by row, in either direction.
 */
#include "feedback/FeedbackCategory.h"

namespace halcyonite {

const FeedbackCategoryInfo& feedbackCategoryInfo(FeedbackCategory category)
{
    for (const auto& info : feedbackCategories)
        if (info.category == category)
            return info;
    // Reached only by an enum value without a row in the table; it then reads as the last row,
    // general.
    return feedbackCategories.back();
}

QString feedbackCategoryRawValue(FeedbackCategory category)
{
    const std::string_view raw = feedbackCategoryInfo(category).rawValue;
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

std::optional<FeedbackCategory> feedbackCategoryFromRawValue(const QString& rawValue)
{
    for (const auto& info : feedbackCategories)
        if (rawValue == QLatin1String(info.rawValue.data(), static_cast<qsizetype>(info.rawValue.size())))
            return info.category;
    return std::nullopt;
}

} // namespace halcyonite
