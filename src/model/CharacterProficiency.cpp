/*
 * Keeps the history of one character and turns it into grades, with two schedules side by side.
 * Answers feed a window of recent results and a cached classic grade that fades with time; under
 * spaced review an answer also moves a memory state forward. A record with answers but no such
 * state gets one derived from its last play. Records are stored as JSON, and reading applies the
 * same size limits as recording.
 */
#include "model/CharacterProficiency.h"

#include "foundation/Clock.h"
#include "model/RecordFields.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace tessaru {

void CharacterProficiency::markProficiency(bool isRight) {
    m_answers.append(isRight);
    if (m_answers.size() > MAXIMUM_ANSWERS_RECORDED) {
        m_answers.remove(0, m_answers.size() - MAXIMUM_ANSWERS_RECORDED);
    }
    const double now = Clock::wallMs();
    // Both forms come from one clock reading, because fromObject drops the full time when the two
    // disagree.
    m_lastTimePlayed = RecordFields::toInt32(now);
    m_lastTimePlayedMs = RecordFields::wholeMs(now);
    m_gradeOutdated = true;
}

void CharacterProficiency::markRecall(bool isRight) {
    const double now = Clock::wallMs();
    // This has to come before markProficiency, which sets the last play to now: a derived state
    // would then start at this answer and lose the gap before it.
    const std::optional<MemoryState> before = memoryOrDerived();
    m_memory = (before ? *before : MemoryState::taught(now)).afterAnswer(isRight, now);
    markProficiency(isRight);
}

void CharacterProficiency::markTaught() {
    // Any earlier memory state is replaced; the answers and the last play stay as they were.
    m_memory = MemoryState::taught(Clock::wallMs());
}

void CharacterProficiency::addConfusion(const QString& pickedId) {
    m_confusions.removeAll(pickedId);
    m_confusions.append(pickedId);
    if (m_confusions.size() > MAXIMUM_CONFUSIONS_RECORDED) {
        m_confusions.remove(0, m_confusions.size() - MAXIMUM_CONFUSIONS_RECORDED);
    }
}

std::optional<MemoryState> CharacterProficiency::memoryOrDerived() const {
    if (m_memory) {
        return m_memory;
    }
    // Both must be missing, since a real time can be 0 in its 32-bit form and a stored record may
    // hold answers without a time.
    if (m_lastTimePlayed == 0 && m_answers.isEmpty()) {
        return std::nullopt;
    }
    // Answered under the classic schedule only: as if taught at its last answer.
    return MemoryState::taught(m_lastTimePlayed != 0 ? Clock::wallMs() - elapsedSinceLastPlay() : Clock::wallMs());
}

double CharacterProficiency::spacedGrade() const {
    if (m_memory && m_memory->learned) {
        return 1.0;
    }
    return 0.9 * proficiencyGrade();
}

double CharacterProficiency::proficiencyGrade() const {
    if (m_gradeOutdated) {
        m_grade = computeGrade();
        m_gradeOutdated = false;
    }
    return m_grade;
}

int32_t CharacterProficiency::timeSinceLastPlay() const {
    if (m_lastTimePlayed == 0) {
        return 0;
    }
    const int32_t now = RecordFields::toInt32(Clock::wallMs());
    // Widened to 64 bits before the sign is changed, as the lowest 32-bit value has no positive
    // counterpart.
    return RecordFields::add(now, -static_cast<int64_t>(m_lastTimePlayed));
}

double CharacterProficiency::elapsedSinceLastPlay() const {
    if (m_lastTimePlayedMs != 0) {
        return RecordFields::finiteOrZero(Clock::wallMs() - m_lastTimePlayedMs);
    }
    return timeSinceLastPlay();
}

double CharacterProficiency::computeGrade() const {
    const qsizetype counted = std::min<qsizetype>(m_answers.size(), DESIRED_CORRECT_ANSWERS);
    const auto right = std::count(m_answers.cend() - counted, m_answers.cend(), true);
    // The divisor is fixed, so a short history cannot reach a full grade: with 7 desired answers,
    // 3 right out of 3 give 3/7.
    const double base = static_cast<double>(right) / DESIRED_CORRECT_ANSWERS;

    // Within the grace week this is not above 0 and the clamp below yields no decay. After 97 days
    // it is 90 days, a decay of 0.5, which brings a base of 1 down to 0.5.
    const double overdue = elapsedSinceLastPlay() - DECAY_GRACE_PERIOD * MS_PER_DAY;
    const double decay = std::clamp(overdue / (DAYS_FOR_GRADE_DECAY * MS_PER_DAY), 0.0, 1.0);
    return std::clamp(base - decay, 0.0, 1.0);
}

QJsonObject CharacterProficiency::toObject() const {
    QJsonArray answers;
    for (const bool answer : m_answers) {
        answers.append(answer);
    }
    QJsonObject record;
    record.insert(KEY_CHARACTER_ID, m_characterId);
    record.insert(KEY_ANSWERS, answers);
    record.insert(KEY_LAST_TIME_PLAYED, m_lastTimePlayed);
    if (m_lastTimePlayedMs != 0) {
        record.insert(KEY_LAST_TIME_PLAYED_MS, static_cast<qint64>(m_lastTimePlayedMs));
    }
    if (m_memory) {
        m_memory->writeInto(record);
    }
    if (!m_confusions.isEmpty()) {
        record.insert(KEY_CONFUSIONS, QJsonArray::fromStringList(m_confusions));
    }
    return record;
}

CharacterProficiency CharacterProficiency::fromObject(const QJsonValue& value) {
    // Anything but an object reads as an empty one, so the result is a record with default values.
    const QJsonObject record = value.toObject();
    CharacterProficiency proficiency(RecordFields::readText(record, KEY_CHARACTER_ID));

    const QJsonValue answers = record.value(KEY_ANSWERS);
    if (answers.isArray()) {
        for (const QJsonValue answer : answers.toArray()) {
            if (answer.isBool()) {
                proficiency.m_answers.append(answer.toBool());
            }
        }
        if (proficiency.m_answers.size() > MAXIMUM_ANSWERS_RECORDED) {
            proficiency.m_answers.remove(0, proficiency.m_answers.size() - MAXIMUM_ANSWERS_RECORDED);
        }
    }

    proficiency.m_lastTimePlayed = RecordFields::readInt32(record, KEY_LAST_TIME_PLAYED);
    // The full time counts only where it agrees with the 32-bit value, so a companion left behind by
    // a writer that did not know it cannot override a newer 32-bit time.
    const double full = RecordFields::wholeMs(RecordFields::readTime(record, KEY_LAST_TIME_PLAYED_MS));
    if (full != 0 && RecordFields::toInt32(full) == proficiency.m_lastTimePlayed) {
        proficiency.m_lastTimePlayedMs = full;
    }
    proficiency.m_memory = MemoryState::readFrom(record);
    proficiency.m_confusions = RecordFields::readTextList(record, KEY_CONFUSIONS);
    // The oldest ids stand first, so cutting at the front keeps the latest.
    if (proficiency.m_confusions.size() > MAXIMUM_CONFUSIONS_RECORDED) {
        proficiency.m_confusions.remove(0, proficiency.m_confusions.size() - MAXIMUM_CONFUSIONS_RECORDED);
    }
    return proficiency;
}

} // namespace tessaru
