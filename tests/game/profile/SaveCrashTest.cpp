// A process killed while it saves never leaves a save or "i.sv" that cannot be read: a child process saves in
// a loop and is killed with SIGKILL at varying moments; after each kill both files load whole.
#include "tests/game/profile/ProfileFixture.h"

#include <csignal>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace profile_test;

namespace {

class SaveCrash : public ProfileTest {};

// Saves forever: money and the pending list grow by one per round; one byte on the pipe after each round.
[[noreturn]] void saveLoop(PlayerProfile* profile, int pipeOut, int base)
{
    for (int round = 1;; ++round) {
        profile->setInt(ProfileValueMoney, base + round);
        profile->addPendingPurchase(1);
        profile->socialFriends.push_back("friend-" + std::to_string(round));
        profile->save("profilesave0.rvk");
        profile->writePendingPurchases();
        const char tick = 1;
        if (write(pipeOut, &tick, 1) != 1)
            _exit(1);
    }
}

} // namespace

TEST_F(SaveCrash, KilledWhileSavingTheFilesStillLoad)
{
    PlayerProfile* profile = makeProfile("Crash");
    current = profile;
    ASSERT_TRUE(profile->save("profilesave0.rvk"));
    ASSERT_TRUE(profile->writePendingPurchases());

    std::mt19937 random(20261217);
    int lastMoney = 0;
    int stuckChildren = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveLoop(profile, fds[1], lastMoney);
        }
        close(fds[1]);
        // Wait for a few finished rounds, then kill wherever the child is by then.
        const int rounds = std::uniform_int_distribution<int>(1, 4)(random);
        int seen = 0;
        char tick = 0;
        bool stuck = false;
        while (seen < rounds) {
            // A child forked from a threaded test process can block on a lock another thread held at the
            // fork (seen under the sanitizers' allocator); such a child never saved, so it is not a save fault.
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 20000) != 1) {
                stuck = true;
                break;
            }
            if (read(fds[0], &tick, 1) != 1)
                break;
            ++seen;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        if (stuck && seen == 0) {
            ASSERT_LT(++stuckChildren, 10) << "children keep blocking before their first save";
            --attempt;
            continue;
        }
        if (!stuck) {
            ASSERT_EQ(seen, rounds);
        }
        ASSERT_TRUE(WIFSIGNALED(status));

        current = nullptr;
        std::unique_ptr<PlayerProfile> loaded(PlayerProfile::loadFromFile("profilesave0.rvk"));
        ASSERT_NE(loaded, nullptr) << "attempt " << attempt;
        const int money = loaded->getInt(ProfileValueMoney);
        EXPECT_GE(money, lastMoney + seen) << "attempt " << attempt;
        EXPECT_EQ(loaded->socialFriends.size(), static_cast<size_t>(money)) << "attempt " << attempt;
        lastMoney = money;

        std::string pending = det::test::readFile(pendingPurchasesPath());
        unscrambleSaveText(pending);
        loaded->parsePendingPurchases(pending);
        // "i.sv" is written after the save, so it may be one round behind, never broken.
        EXPECT_GE(loaded->getPendingPurchases().size() + 1, static_cast<size_t>(money)) << "attempt " << attempt;
        current = profile;
        // The next child starts from the state on disk.
        profile->socialFriends = loaded->socialFriends;
        profile->clearPendingPurchases();
        for (size_t i = 0; i < static_cast<size_t>(money); ++i)
            profile->addPendingPurchase(1);
    }
}
