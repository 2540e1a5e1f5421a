/*
 * Counts the readings of a tip with the times of the first and the latest, and converts that
 * record to and from a JSON object. Both directions use the same four keys, so fromObject reads
 * back what toObject wrote.
 */
#include "model/TipRead.h"

#include "foundation/Clock.h"
#include "model/RecordFields.h"

namespace tessaru {

void TipRead::markAsRead() {
    const int32_t now = RecordFields::toInt32(Clock::wallMs());
    // The count must still be the old one here: zero marks the first reading, so it is raised
    // last.
    if (timesRead == 0) {
        firstTimeRead = now;
    }
    lastTimeRead = now;
    timesRead = RecordFields::add(timesRead, 1);
}

QJsonObject TipRead::toObject() const {
    QJsonObject record;
    record.insert(KEY_ID, id);
    record.insert(KEY_TIMES_READ, timesRead);
    record.insert(KEY_FIRST_TIME_READ, firstTimeRead);
    record.insert(KEY_LAST_TIME_READ, lastTimeRead);
    return record;
}

TipRead TipRead::fromObject(const QJsonValue& value) {
    const QJsonObject record = value.toObject();
    TipRead tip(RecordFields::readText(record, KEY_ID));
    tip.timesRead = RecordFields::readInt32(record, KEY_TIMES_READ);
    tip.firstTimeRead = RecordFields::readInt32(record, KEY_FIRST_TIME_READ);
    tip.lastTimeRead = RecordFields::readInt32(record, KEY_LAST_TIME_READ);
    return tip;
}

} // namespace tessaru
