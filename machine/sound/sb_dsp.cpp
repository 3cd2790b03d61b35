#include "machine/sound/sb_dsp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace machine {

namespace {

constexpr int64_t NsPerUs = 1000;
constexpr int64_t UsPerSecond = 1000000;
constexpr uint8_t StatusBit = 0x80;   // bit 7 of both status ports
constexpr uint8_t StatusRest = 0x7F;  // the other status bits read 1
constexpr uint8_t ResetBit = 0x01;
constexpr int Unsupported = -1;     // a command this DSP does not know is ignored
constexpr size_t AnswerLimit = 64;  // the DSP keeps no more unread bytes than this

}  // namespace

SbDsp::SbDsp(CardModel model, uint16_t base, const Wiring& wiring)
    : model_(model),
      base_(base),
      clock_(wiring.clock),
      dma_(wiring.dma),
      dma_channel_(wiring.dma_channel),
      mixer_(wiring.mixer),
      out_(wiring.out),
      in_(wiring.in)
{
}

uint8_t SbDsp::read(uint16_t port)
{
    switch (static_cast<Offset>(port - base_)) {
    case Offset::Reset: return PortBus::OpenBus;
    case Offset::ReadData: return read_data();
    case Offset::WriteData: return busy() ? StatusRest | StatusBit : StatusRest;
    case Offset::ReadStatus: irq_pending_ = false; return data_waiting() ? StatusRest | StatusBit : StatusRest;
    }
    return PortBus::OpenBus;
}

void SbDsp::write(uint16_t port, uint8_t value)
{
    switch (static_cast<Offset>(port - base_)) {
    case Offset::Reset: reset_line(value & ResetBit); break;
    case Offset::WriteData: take(value); break;
    case Offset::ReadData:
    case Offset::ReadStatus: break;  // read only
    }
}

uint16_t SbDsp::version() const
{
    switch (model_) {
    case CardModel::Sb1: return 0x0105;
    case CardModel::Sb2: return 0x0201;
    case CardModel::SbPro: return 0x0302;
    case CardModel::None: break;
    }
    return 0;
}

uint32_t SbDsp::rate_hz() const { return static_cast<uint32_t>(UsPerSecond / (256 - time_constant_)); }
int64_t SbDsp::period_ns() const { return (256 - time_constant_) * NsPerUs; }

// In reset and while a high-speed block runs the DSP takes no byte.
bool SbDsp::deaf() const { return in_reset_ || (transfer_.direction != Direction::None && transfer_.high_speed); }

bool SbDsp::busy() const { return deaf() || now() < busy_until_ns_; }

bool SbDsp::data_waiting() const { return !answers_.empty() && answers_.front().ready_ns <= now(); }

uint8_t SbDsp::read_data()
{
    if (data_waiting()) {
        last_read_ = answers_.front().value;
        answers_.pop_front();
    }
    return last_read_;
}

void SbDsp::answer(uint8_t value)
{
    if (answers_.size() < AnswerLimit) answers_.push_back({value, now() + AnswerDelayUs * NsPerUs});
}

// Raising the line stops everything; lowering it starts the DSP again,
// which says so with 0xAA and takes no byte before.
void SbDsp::reset_line(bool high)
{
    if (high) {
        in_reset_ = true;
        if (transfer_.direction != Direction::None) stopped_ns_ = now();
        transfer_ = {};
        pending_ = {};
        answers_.clear();
        last_read_ = PortBus::OpenBus;
        stereo_input_ = false;
        return;
    }
    if (!in_reset_) return;
    in_reset_ = false;
    busy_until_ns_ = now() + ResetAnswerDelayUs * NsPerUs;
    answers_.push_back({ResetAnswer, busy_until_ns_});
}

void SbDsp::take(uint8_t value)
{
    if (deaf()) return;
    busy_until_ns_ = now() + WriteBusyUs * NsPerUs;
    if (!pending_.command) {
        int count = parameter_count(value);
        if (count == Unsupported) return;
        pending_ = {static_cast<Command>(value), {}, 0, count};
    } else {
        pending_.parameters[pending_.received++] = value;
    }
    if (pending_.received < pending_.needed) return;
    Command command = *pending_.command;
    pending_.command.reset();
    run(command, pending_.parameters);
}

int SbDsp::parameter_count(uint8_t command) const
{
    bool high_speed = model_ >= CardModel::Sb2;
    bool pro = model_ == CardModel::SbPro;
    switch (static_cast<Command>(command)) {
    case Command::DirectOutput:
    case Command::TimeConstant: return 1;
    case Command::DmaOutput:
    case Command::DmaInput: return 2;
    case Command::BlockSize: return high_speed ? 2 : Unsupported;
    case Command::HighSpeedOutput:
    case Command::HighSpeedInput: return high_speed ? 0 : Unsupported;
    case Command::InputMono:
    case Command::InputStereo: return pro ? 0 : Unsupported;
    case Command::DirectInput:
    case Command::SpeakerOn:
    case Command::SpeakerOff:
    case Command::Version: return 0;
    }
    return Unsupported;
}

void SbDsp::run(Command command, const std::array<uint8_t, 2>& parameters)
{
    uint32_t length = (parameters[0] | parameters[1] << 8) + 1u;
    switch (command) {
    case Command::DirectOutput: emit(clock_.program_now_ns(), AudioChannel::Mono, parameters[0]); break;
    case Command::DmaOutput: start_transfer(Direction::Output, false, length); break;
    case Command::DirectInput: answer(input(clock_.program_now_ns(), AudioChannel::Mono)); break;
    case Command::DmaInput: start_transfer(Direction::Input, false, length); break;
    case Command::TimeConstant: time_constant_ = parameters[0]; break;
    case Command::BlockSize: block_length_ = length; break;
    case Command::HighSpeedOutput: start_transfer(Direction::Output, true, block_length_); break;
    case Command::HighSpeedInput: start_transfer(Direction::Input, true, block_length_); break;
    case Command::InputMono: stereo_input_ = false; break;
    case Command::InputStereo: stereo_input_ = true; break;
    case Command::SpeakerOn: speaker_ = true; break;
    case Command::SpeakerOff: speaker_ = false; break;
    case Command::Version:
        answer(static_cast<uint8_t>(version() >> 8));
        answer(static_cast<uint8_t>(version()));
        break;
    }
}

void SbDsp::start_transfer(Direction direction, bool high_speed, uint32_t length)
{
    transfer_ = {direction, high_speed, start_moment(), period_ns(), length, 0, false};
}

// A transfer starts at the program's time (see ProgramLag): a program the
// host held up as a block ended starts the next one when it would have,
// and the card, which runs ahead of the speaker, moves the bytes due since
// at once. Never before the previous transfer ended, and never behind one
// that is still running; from here the program's time is the card's.
int64_t SbDsp::start_moment()
{
    const int64_t program_now = clock_.program_now_ns();
    const int64_t start
        = transfer_.direction == Direction::None ? std::max(program_now, std::min(stopped_ns_, now())) : now();
    clock_.set_program_now_ns(start);
    return start;
}

int64_t SbDsp::byte_due_ns(uint32_t index) const
{
    return transfer_.start_ns + static_cast<int64_t>(index) * transfer_.period_ns;
}

// A byte the channel does not take stalls the transfer; it goes on from
// the first look at which the channel answers.
void SbDsp::catch_up()
{
    if (transfer_.direction == Direction::None) return;
    int64_t t_now = now();
    while (transfer_.done < transfer_.length) {
        int64_t due = transfer_.stalled ? t_now : byte_due_ns(transfer_.done);
        if (due > t_now) return;
        if (!move_byte(due)) {
            transfer_.stalled = true;
            return;
        }
        if (transfer_.stalled) transfer_.start_ns = due - transfer_.done * transfer_.period_ns;
        transfer_.stalled = false;
        ++transfer_.done;
    }
    stopped_ns_ = byte_due_ns(transfer_.length);
    transfer_ = {};
    irq_pending_ = true;
}

int64_t SbDsp::next_byte_ns() const
{
    if (transfer_.direction == Direction::None) return std::numeric_limits<int64_t>::max();
    return transfer_.stalled ? 0 : byte_due_ns(transfer_.done);
}

bool SbDsp::transfer_running() const
{
    if (transfer_.direction == Direction::None) return false;
    return transfer_.stalled || byte_due_ns(transfer_.length - 1) > now();
}

int64_t SbDsp::next_change_ns() const
{
    int64_t next = next_answer_or_ready_ns(now());
    if (transfer_.direction != Direction::None && !transfer_.stalled)
        next = std::min(next, byte_due_ns(transfer_.done));
    return next;
}

int64_t SbDsp::next_event_ns() const
{
    int64_t next = next_answer_or_ready_ns(now());
    if (transfer_.direction != Direction::None && !transfer_.stalled)
        next = std::min(next, byte_due_ns(transfer_.length - 1));
    return next;
}

// An answer becoming readable or the end of busy, whichever comes first.
int64_t SbDsp::next_answer_or_ready_ns(int64_t t_now) const
{
    int64_t next = std::numeric_limits<int64_t>::max();
    if (!answers_.empty() && answers_.front().ready_ns > t_now) next = answers_.front().ready_ns;
    if (busy_until_ns_ > t_now) next = std::min(next, busy_until_ns_);
    return next;
}

bool SbDsp::move_byte(int64_t t_ns)
{
    if (!dma_.ready(dma_channel_)) return false;
    AudioChannel channel = byte_channel();
    uint8_t data = PortBus::OpenBus;  // an output cycle: the card does not drive the bus
    if (transfer_.direction == Direction::Input) data = input(t_ns, channel);
    dma_.service(dma_channel_, data);
    if (transfer_.direction == Direction::Output) emit(t_ns, channel, data);
    return true;
}

// In stereo the bytes alternate left, right, starting left with each block.
AudioChannel SbDsp::byte_channel() const
{
    bool stereo = transfer_.direction == Direction::Output ? mixer_ && mixer_->stereo_output() : stereo_input_;
    if (!stereo) return AudioChannel::Mono;
    return transfer_.done % 2 == 0 ? AudioChannel::Left : AudioChannel::Right;
}

// With the speaker off the DAC still takes the byte but nothing is heard.
void SbDsp::emit(int64_t t_ns, AudioChannel channel, uint8_t value)
{
    if (!out_) return;
    int low_pass_hz = mixer_ ? mixer_->output_low_pass_hz() : 0;
    if (low_pass_hz != announced_low_pass_hz_) {
        out_->set_low_pass(t_ns, low_pass_hz);
        announced_low_pass_hz_ = low_pass_hz;
    }
    float gain = !speaker_ ? 0.0f : mixer_ ? mixer_->output_gain(channel) : 1.0f;
    out_->sample(t_ns, channel, value, gain);
}

uint8_t SbDsp::input(int64_t t_ns, AudioChannel channel)
{
    uint8_t heard = in_ ? in_->sample(t_ns, channel) : SilentInput;
    InputFilter& filter = input_filters_[channel == AudioChannel::Right ? 1 : 0];
    int low_pass_hz = mixer_ ? mixer_->input_low_pass_hz() : 0;
    if (low_pass_hz == 0 || !filter.primed || t_ns <= filter.last_ns) {
        filter.low_pass.reset(heard);
        filter.primed = low_pass_hz != 0;
        filter.last_ns = t_ns;
        return heard;
    }
    double coefficient = LowPass::coefficient(t_ns - filter.last_ns, low_pass_hz);
    filter.last_ns = t_ns;
    return static_cast<uint8_t>(std::lround(filter.low_pass.step(heard, coefficient)));
}

}  // namespace machine
