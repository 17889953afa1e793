#include "threadpriority.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#ifdef Q_OS_LINUX

long ThreadPriority::CurrentThreadId() {
    return static_cast<long>(syscall(SYS_gettid));
}

bool ThreadPriority::Apply(long threadId, TThreadPriority priority) {
    // Linux keeps a policy and a nice value per thread. SCHED_IDLE is below every nice value;
    // the other priorities are nice values of the normal policy.
    static constexpr int NiceValues[] = {19, 19, 10, 0, -5, -10, -15};
    const pid_t tid = static_cast<pid_t>(threadId);
    sched_param param{};
    param.sched_priority = 0;
    if (priority == tpIdle)
        return sched_setscheduler(tid, SCHED_IDLE, &param) == 0;
    const bool policy =
        sched_getscheduler(tid) == SCHED_OTHER || sched_setscheduler(tid, SCHED_OTHER, &param) == 0;
    const bool nice = setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceValues[priority]) == 0;
    return policy && nice;
}

#else

// Other systems: priorities are not set; the engine runs at the process's own priority.
long ThreadPriority::CurrentThreadId() {
    return 0;
}

bool ThreadPriority::Apply(long, TThreadPriority) {
    return false;
}

#endif
