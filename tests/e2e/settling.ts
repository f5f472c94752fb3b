// How the program waits out a request that got no answer, as the tests see it.

/** How long a request without an answer may still land (twice the client's 30 s). */
export const SETTLING_MS = 60_000

/** What a screen says while a request without an answer may still land. */
export const MAY_LAND = /^Изменение могло ещё не дойти до сервиса: ждём и проверяем, осталось \d+ с$/
