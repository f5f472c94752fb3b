// The kit's own strings in Uzbek Cyrillic; keys missing here come from its stock ru table.
export const uz_cyrillic = {
  badge: 'Нишон',
  open: 'Очиш',
  close: 'Ёпиш',
  dataIterator: {
    noResultsText: 'Мос ёзувлар топилмади',
    loadingText: 'Юкланмоқда...',
  },
  dataTable: {
    itemsPerPageText: 'Саҳифадаги қаторлар:',
    ariaLabel: {
      sortDescending: 'Камайиш тартибида сараланган.',
      sortAscending: 'Ўсиш тартибида сараланган.',
      sortNone: 'Сараланмаган.',
      activateNone: 'Саралашни олиб ташлаш учун фаоллаштиринг.',
      activateDescending: 'Камайиш тартибида саралаш учун фаоллаштиринг.',
      activateAscending: 'Ўсиш тартибида саралаш учун фаоллаштиринг.',
    },
    sortBy: 'Саралаш',
  },
  dataFooter: {
    itemsPerPageText: 'Саҳифадаги элементлар:',
    itemsPerPageAll: 'Ҳаммаси',
    nextPage: 'Кейинги саҳифа',
    prevPage: 'Олдинги саҳифа',
    firstPage: 'Биринчи саҳифа',
    lastPage: 'Охирги саҳифа',
    pageText: '{2} дан {0}-{1}',
  },
  noDataText: 'Маълумотлар мавжуд эмас',
  carousel: {
    prev: 'Олдинги слайд',
    next: 'Кейинги слайд',
    ariaLabel: {
      delimiter: 'Карусел слайд {0} / {1}',
    },
  },
  calendar: {
    moreEvents: 'Яна {0}',
    today: 'Бугун',
  },
  input: {
    clear: 'Тозалаш',
    prependAction: 'Олдинги амал',
    appendAction: 'Кейинги амал',
    otp: 'OTP белгисини киритинг {0}',
  },
  fileInput: {
    counter: '{0} файл',
    counterSize: '{0} файл (жами {1})',
  },
  pagination: {
    ariaLabel: {
      root: 'Саҳифалаш навигацияси',
      next: 'Кейинги саҳифа',
      previous: 'Олдинги саҳифа',
      page: 'Саҳифа {0} га ўтинг',
      currentPage: 'Жорий саҳифа, Саҳифа {0}',
      first: 'Биринчи саҳифа',
      last: 'Охирги саҳифа',
    },
  },
  stepper: {
    next: 'Кейинги',
    prev: 'Олдинги',
  },
  rating: {
    ariaLabel: {
      item: 'Рейтинг {0} / {1}',
    },
  },
  loading: 'Юкланмоқда...',
  infiniteScroll: {
    loadMore: 'Кўпроқ юклаш',
    empty: 'Бошқа йўқ',
  },
}
