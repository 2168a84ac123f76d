#pragma once

#include "show/ShowNumbers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class EnvelopeState : std::int32_t {
    Idle = 0,
    Triggered = 1,
    Attack = 2,
    Sustain = 3,
    Release = 4,
};

// A monophonic oscillator with its own amplitude envelope. The song renderer writes the
// envelope fields directly between two generate() calls; all arithmetic is single precision
// except where a step says otherwise, because the rendered samples must be bit-exact.
class TulkGenerator {
public:
    TulkGenerator() = default;
    TulkGenerator(const TulkGenerator&) = delete;
    TulkGenerator& operator=(const TulkGenerator&) = delete;

    // Overwrites every element of block, one sample each, carrying phase and envelope over.
    virtual void generate(std::vector<float>& block) = 0;
    virtual void setFrequency(std::int32_t hz) = 0;
    virtual ~TulkGenerator();

    EnvelopeState state = EnvelopeState::Idle;
    std::int32_t sampleRate = samplesPerSecond;
    std::int32_t frequency = 0;
    float phase = 0.0f;
    float volume = 1.0f;
    float level = 1.0f;
    float attackSamples = 0.0f;
    float attackStep = 0.0f;
    float releaseStep = 0.0f;

protected:
    // Fills block with next(level) per sample. While the envelope moves it is stepped before
    // every sample; once it rests (Idle or Sustain) the level cannot change again during this
    // block, so the rest is filled by a loop without the envelope. next keeps the waveform's
    // state in locals of the caller, where the compiler can hold it in registers.
    template <class NextSample>
    void fillBlock(std::vector<float>& block, NextSample next)
    {
        float* out = block.data();
        const std::size_t count = block.size();
        std::size_t i = 0;
        for (; i < count && envelopeMoving(); ++i) {
            stepEnvelope();
            out[i] = next(level);
        }
        const float restingLevel = level;
        for (; i < count; ++i) {
            out[i] = next(restingLevel);
        }
    }

    bool envelopeMoving() const
    {
        return state == EnvelopeState::Triggered || state == EnvelopeState::Attack
            || state == EnvelopeState::Release;
    }

    // One envelope step, run before each sample's waveform value is taken.
    void stepEnvelope()
    {
        switch (state) {
        case EnvelopeState::Triggered:
            if (attackSamples == 0.0f) {
                state = EnvelopeState::Sustain;
                level = volume;
            } else {
                state = EnvelopeState::Attack;
                level = 0.0f;
                stepAttack();
            }
            break;
        case EnvelopeState::Attack:
            stepAttack();
            break;
        case EnvelopeState::Release:
            level = level - releaseStep;
            if (level <= 0.0f) {
                state = EnvelopeState::Idle;
                level = 0.0f;
            }
            break;
        case EnvelopeState::Idle:
        case EnvelopeState::Sustain:
        default:
            break;
        }
    }

private:
    void stepAttack()
    {
        level = level + attackStep;
        if (level >= volume) {
            state = EnvelopeState::Sustain;
            level = volume;
        }
    }
};
