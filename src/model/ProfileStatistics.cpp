/*
 * Converts a profile's counters and times to a JSON record and back through RecordFields, so
 * mistyped fields read as 0 and a non-finite time is not written. The counter steps share one
 * wrapping addition.
 */
#include "model/ProfileStatistics.h"

#include "model/RecordFields.h"

namespace tessaru {

int32_t ProfileStatistics::add(int32_t a, int64_t b) {
    // One more right pick at 2147483647 gives -2147483648, where plain signed addition would be
    // undefined.
    return RecordFields::add(a, b);
}

QJsonObject ProfileStatistics::toObject() const {
    QJsonObject record;
    record.insert(KEY_PICK_RIGHT, pickRight);
    record.insert(KEY_PICK_WRONG, pickWrong);
    record.insert(KEY_PLAY_TIME, playTime);
    record.insert(KEY_FIRST_PLAY_TIME, RecordFields::finiteOrZero(firstPlayTime));
    record.insert(KEY_FINISHED_TIME, RecordFields::finiteOrZero(finishedTime));
    record.insert(KEY_FINISHED_PLAY_TIME, finishedPlayTime);
    return record;
}

ProfileStatistics ProfileStatistics::fromObject(const QJsonValue& value) {
    // A value that is no object turns into an empty record here, from which each field reads as 0.
    const QJsonObject record = value.toObject();
    ProfileStatistics statistics;
    statistics.pickRight = RecordFields::readInt32(record, KEY_PICK_RIGHT);
    statistics.pickWrong = RecordFields::readInt32(record, KEY_PICK_WRONG);
    statistics.playTime = RecordFields::readInt32(record, KEY_PLAY_TIME);
    statistics.firstPlayTime = RecordFields::readTime(record, KEY_FIRST_PLAY_TIME);
    statistics.finishedTime = RecordFields::readTime(record, KEY_FINISHED_TIME);
    statistics.finishedPlayTime = RecordFields::readInt32(record, KEY_FINISHED_PLAY_TIME);
    return statistics;
}

} // namespace tessaru
