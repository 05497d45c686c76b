#pragma once
// Modal messages go through this interface: the program shows a real message
// box placed at the main window's corner plus the offset; tests and the
// command line answer from a script and keep what they were shown.
#include <deque>
#include <string>
#include <vector>

namespace moonrig {

enum class PromptType { Information, Warning, Confirmation };
enum class PromptButtons { Ok, YesNo };
enum class PromptAnswer { Ok, Yes, No };

struct Prompt {
    PromptType type = PromptType::Information;
    PromptButtons buttons = PromptButtons::Ok;
    std::string text;
    int offsetX = 400;                   // pixels right of the main window's corner
    int offsetY = 300;                   // pixels below it
    PromptAnswer safeAnswer = PromptAnswer::No;   // taken when nobody answers a question
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer ask(const Prompt& prompt) = 0;
};

// Answers from a queue; a question with no answer queued takes its safe answer.
class ScriptedPrompter : public Prompter {
public:
    struct Record {
        Prompt prompt;
        PromptAnswer answer;
        bool answered;       // false: nobody answered, the safe answer was taken
    };
    std::deque<PromptAnswer> answers;
    std::vector<Record> shown;

    PromptAnswer ask(const Prompt& prompt) override {
        if (prompt.buttons == PromptButtons::Ok) {
            shown.push_back({prompt, PromptAnswer::Ok, true});
            return PromptAnswer::Ok;
        }
        if (answers.empty()) {
            shown.push_back({prompt, prompt.safeAnswer, false});
            return prompt.safeAnswer;
        }
        PromptAnswer a = answers.front();
        answers.pop_front();
        shown.push_back({prompt, a, true});
        return a;
    }
};

const char* promptTypeName(PromptType t);
const char* promptAnswerName(PromptAnswer a);

}  // namespace moonrig
